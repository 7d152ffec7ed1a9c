// The download handler the content updater holds: it fetches the version text and the patch archive
// through whichever handler the scripts put in its place. Exported to the scripts.
// Main thread only: every callback runs on the main thread.
#pragma once

#include <functional>
#include <string>

namespace HttpNet {

class IDownloadInterface {
 public:
  using StringAction = std::function<void(const std::string&)>;
  using Action = std::function<void()>;

  virtual ~IDownloadInterface() = default;

  // Fetches a text: `ok` with the body, or `error` with what went wrong.
  virtual void GetString(const std::string& url, StringAction ok, StringAction error) = 0;
  // Fetches a file to the handler's destination: `ok` once it is in place, or `error`.
  virtual void DownloadFile(const std::string& url, Action ok, StringAction error) = 0;
  // Share of the current download received, 0 to 1.
  virtual float GetProgress() = 0;
  // Time limit of the requests, in seconds.
  virtual void SetTimeOut(int timeout) = 0;

  // Where the next DownloadFile stores its file. The four operations above pass only a url, and the
  // content updater must say where the patch archive goes; a handler whose destination is fixed
  // (the installer download) ignores it.
  virtual void SetSavePath(const std::string& path) {}

 protected:
  IDownloadInterface() = default;
  IDownloadInterface(const IDownloadInterface&) = default;
  IDownloadInterface& operator=(const IDownloadInterface&) = default;
};

}  // namespace HttpNet
