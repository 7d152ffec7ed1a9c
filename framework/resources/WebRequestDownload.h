// The installer download over the engine's web request: the package lands as "update.apk" in the
// persistent data folder. Text fetches and time limits are not supported. Exported to the scripts.
// Main thread only.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "framework/resources/IDownloadInterface.h"

namespace engine {
class WebRequest;
}

namespace HttpNet {

class WebRequestDownload : public IDownloadInterface, public std::enable_shared_from_this<WebRequestDownload> {
 public:
  // Throw std::logic_error: this handler fetches files only.
  void GetString(const std::string& url, StringAction ok, StringAction error) override;
  void SetTimeOut(int timeout) override;
  // Starts DownloadFile1 on CoroutineHelper.
  void DownloadFile(const std::string& url, Action ok, StringAction error) override;
  engine::Routine DownloadFile1(std::string url, Action ok, StringAction error);
  // The current request's progress, 0 to 1; throws std::logic_error before the first download.
  float GetProgress() override;
  // HEAD for `url`, whose "Content-Length" is parsed as a signed 64-bit number; hands nothing back.
  engine::Routine GetDownloadFileSize(std::string url);

  // Where the installer lands.
  static std::filesystem::path DestinationPath();

  // The request of the latest download; null until the first one starts.
  std::shared_ptr<engine::WebRequest> webRequest;
};

}  // namespace HttpNet
