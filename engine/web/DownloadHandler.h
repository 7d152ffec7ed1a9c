// Where a web request puts the body of its answer.
// Threads: the hooks (BeginBody, ReceiveData, EndBody) run on the web thread while the request runs;
// the getters run on the main thread once the request is done (its completion reaches the main thread
// through the main-thread queue, whose lock orders the web thread's writes before those reads). A
// handler is destroyed by whichever thread drops the last reference, so it holds nothing tied to one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/web/WebHeaders.h"

namespace engine {

namespace detail {
struct DownloadHandlerHooks;
}

class DownloadHandler {
 public:
  virtual ~DownloadHandler() = default;
  DownloadHandler(const DownloadHandler&) = delete;
  DownloadHandler& operator=(const DownloadHandler&) = delete;

 protected:
  DownloadHandler() = default;

  // The final answer (after redirects) begins, with its status code (0 for a non-HTTP URL) and its
  // headers. Comes before the first byte, or at the end of an answer that had no body, so that an empty
  // download still reaches its destination. Returning false, with `error` set, fails the request as a
  // data-processing error.
  virtual bool BeginBody(long statusCode, const WebHeaders& headers, std::string& error) { return true; }
  // The next piece of the body. A false return stops the transfer, as above.
  virtual bool ReceiveData(const char* data, size_t size, std::string& error) = 0;
  // Once for every BeginBody: the transfer is over; `complete` is false when it broke off. What the
  // handler opened is closed here, before the request counts as done.
  virtual bool EndBody(bool complete, std::string& error) { return true; }

 private:
  friend struct detail::DownloadHandlerHooks;
};

// Keeps the body in memory, whatever the status: an error page is often worth reading.
class DownloadHandlerBuffer final : public DownloadHandler {
 public:
  const std::vector<uint8_t>& data() const { return m_data; }
  // The bytes as they came (NUL bytes included), with no decoding.
  std::string text() const { return std::string(m_data.begin(), m_data.end()); }

 protected:
  bool BeginBody(long statusCode, const WebHeaders& headers, std::string& error) override;
  bool ReceiveData(const char* data, size_t size, std::string& error) override;

 private:
  std::vector<uint8_t> m_data;
};

// Writes the body to a file as it arrives. Only a successful answer (status 2xx) is written: an error
// page must never land in a file that a later download would resume. A download that breaks off leaves
// what it wrote in place, for the next attempt to resume.
class DownloadHandlerFile final : public DownloadHandler {
 public:
  enum class Mode {
    Create,  // from the start, replacing an existing file
    Append,  // after what the file already holds (a ranged download resuming it)
  };

  explicit DownloadHandlerFile(std::filesystem::path path, Mode mode = Mode::Create);
  ~DownloadHandlerFile() override;

  const std::filesystem::path& path() const { return m_path; }
  Mode mode() const { return m_mode; }
  // Bytes this request wrote (not counting what an appended file held before).
  uint64_t bytesWritten() const { return m_written; }

 protected:
  bool BeginBody(long statusCode, const WebHeaders& headers, std::string& error) override;
  bool ReceiveData(const char* data, size_t size, std::string& error) override;
  bool EndBody(bool complete, std::string& error) override;

 private:
  std::filesystem::path m_path;
  Mode m_mode;
  std::FILE* m_file = nullptr;
  uint64_t m_written = 0;
};

}  // namespace engine
