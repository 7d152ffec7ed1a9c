// The content updater's default download handler (version text and patch archive) over a general HTTP
// client of its own. Its requests run on the web thread and may overlap; `ok` and `error` arrive on the
// main thread once a request is over. Exported to the scripts. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "framework/resources/IDownloadInterface.h"

namespace HttpNet {

// The handler's HTTP client: GETs with one time limit for all of them.
class HttpClient {
 public:
  // A patch archive over a slow mobile link can take a while; a dead server should not hold the
  // update screen much longer than that.
  static constexpr int DefaultTimeoutSeconds = 100;

  using TextHandler = std::function<void(bool ok, const std::string& body, const std::string& error)>;
  using FileHandler = std::function<void(bool ok, const std::string& error)>;

  // A GET whose body arrives whole; `error` describes no answer, the time limit or a non-2xx status.
  void GetText(const std::string& url, TextHandler handler) const;
  // A GET streamed to `destination`: the body goes to a file beside it, renamed into place once the
  // answer is complete, so a broken transfer never leaves a wrong archive under that name.
  void GetFile(const std::string& url, const std::string& destination, FileHandler handler) const;
  // The file GetFile writes the body to while it arrives.
  static std::string PartialPathFor(const std::string& destination) { return destination + ".part"; }

  int GetTimeout() const { return m_timeoutSeconds; }
  void SetTimeout(int seconds) { m_timeoutSeconds = seconds; }

 private:
  int m_timeoutSeconds = DefaultTimeoutSeconds;
};

class HttpClientDownload : public IDownloadInterface {
 public:
  // What `ok` receives from a failed GetString without an error callback: scripts parse it as JSON and
  // read its code.
  static constexpr const char* FailureText = "{\"code\":999}";

  HttpClientDownload();

  // `ok` with the body; on a failure `error` with the message, "\n" and the url, or, without an error
  // callback, that text logged and `ok` with FailureText. An exception thrown by `ok` is logged and is
  // not reported again through `error`.
  void GetString(const std::string& url, StringAction ok, StringAction error) override;
  // The body stored as the file set by SetSavePath, then `ok`; on a failure only `error` with the message.
  void DownloadFile(const std::string& url, Action ok, StringAction error) override;
  // Always 0: the client reports no progress.
  float GetProgress() override;
  void SetTimeOut(int timeout) override;
  void SetSavePath(const std::string& path) override;
  const std::string& GetSavePath() const { return m_savePath; }

  std::shared_ptr<HttpClient> httpClient;

 private:
  std::string m_savePath;
};

}  // namespace HttpNet
