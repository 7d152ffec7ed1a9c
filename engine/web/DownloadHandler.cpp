// Threads: the hooks run on the web thread, the rest on the main thread (see DownloadHandler.h).
#include "engine/web/DownloadHandler.h"

#include <cerrno>
#include <system_error>
#include <utility>

namespace engine {
namespace {

std::string ErrnoText(int code) { return std::error_code(code, std::generic_category()).message(); }

}  // namespace

// Clears leftovers and accepts every status, so error pages are kept too.
bool DownloadHandlerBuffer::BeginBody(long, const WebHeaders&, std::string&) {
  m_data.clear();
  return true;
}

bool DownloadHandlerBuffer::ReceiveData(const char* data, size_t size, std::string&) {
  m_data.insert(m_data.end(), data, data + size);
  return true;
}

DownloadHandlerFile::DownloadHandlerFile(std::filesystem::path path, Mode mode)
    : m_path(std::move(path)), m_mode(mode) {}

// EndBody nulls m_file, so this closes only a file whose EndBody never ran.
DownloadHandlerFile::~DownloadHandlerFile() {
  if (m_file) std::fclose(m_file);
}

bool DownloadHandlerFile::BeginBody(long statusCode, const WebHeaders&, std::string& error) {
  const bool success = statusCode == 0 || (statusCode >= 200 && statusCode < 300);
  if (!success) return true;  // the body is counted and dropped; the file stays as it was

  // A failure here is not reported on its own: without the directory, fopen below fails and
  // supplies the error.
  std::error_code ignored;
  if (m_path.has_parent_path()) std::filesystem::create_directories(m_path.parent_path(), ignored);
  m_file = std::fopen(m_path.c_str(), m_mode == Mode::Append ? "ab" : "wb");
  if (!m_file) {
    error = "Cannot open " + m_path.string() + " for writing: " + ErrnoText(errno);
    return false;
  }
  return true;
}

bool DownloadHandlerFile::ReceiveData(const char* data, size_t size, std::string& error) {
  // No file is open after an unsuccessful answer such as 404; returning true lets the transfer run
  // on without storing anything.
  if (!m_file) return true;
  // Writes are buffered, so a full disk may show up only when EndBody flushes.
  if (std::fwrite(data, 1, size, m_file) != size) {
    error = "Cannot write " + m_path.string() + ": " + ErrnoText(errno);
    return false;
  }
  m_written += size;
  return true;
}

bool DownloadHandlerFile::EndBody(bool, std::string& error) {
  if (!m_file) return true;
  const bool flushed = std::fflush(m_file) == 0;
  // Saved at once because fclose may overwrite errno.
  const int flushError = errno;
  const bool closed = std::fclose(m_file) == 0;
  // Cleared even when closing failed, since a FILE must not be closed twice.
  m_file = nullptr;
  if (flushed && closed) return true;
  error = "Cannot write " + m_path.string() + ": " + ErrnoText(flushed ? errno : flushError);
  return false;
}

}  // namespace engine
