#include "framework/resources/WebRequestDownload.h"

#include <charconv>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/web/DownloadHandler.h"
#include "engine/web/WebRequest.h"
#include "framework/core/CoroutineHelper.h"

namespace fs = std::filesystem;

namespace HttpNet {

fs::path WebRequestDownload::DestinationPath() { return engine::Application::persistentDataPath() / "update.apk"; }

void WebRequestDownload::GetString(const std::string& url, StringAction ok, StringAction error) {
  throw std::logic_error("WebRequestDownload.GetString is not implemented");
}

void WebRequestDownload::SetTimeOut(int timeout) {
  throw std::logic_error("WebRequestDownload.SetTimeOut is not implemented");
}

void WebRequestDownload::DownloadFile(const std::string& url, Action ok, StringAction error) {
  // The routine holds the handler when a shared_ptr owns it, so a script replacing the updater's
  // handler mid-download does not pull it away.
  CoroutineHelper::Instance()->StartCoroutine([](std::shared_ptr<WebRequestDownload> keep, WebRequestDownload* self,
                                                 std::string url, Action ok, StringAction error) -> engine::Routine {
    co_await self->DownloadFile1(std::move(url), std::move(ok), std::move(error));
  }(weak_from_this().lock(), this, url, std::move(ok), std::move(error)));
}

engine::Routine WebRequestDownload::DownloadFile1(std::string url, Action ok, StringAction error) {
  const fs::path destination = DestinationPath();
  // The package goes in under its own name only once it is whole: a broken download must not leave
  // something that looks like an installer.
  fs::path partial = destination;
  partial += ".part";
  std::error_code ec;
  fs::create_directories(destination.parent_path(), ec);
  auto request = engine::WebRequest::Get(url);
  request->SetDownloadHandler(std::make_shared<engine::DownloadHandlerFile>(partial));
  webRequest = request;
  auto operation = request->SendWebRequest();
  while (!operation->IsDone()) {
    engine::Debug::Log(std::to_string(operation->Progress()));
    engine::Debug::Log(std::to_string(request->downloadProgress()));
    co_await engine::NextFrame{};
  }
  std::string failure;
  if (request->result() != engine::WebRequestResult::Success) {
    failure = request->error().empty() ? "HTTP error " + std::to_string(request->responseCode()) : request->error();
  } else {
    fs::rename(partial, destination, ec);
    if (ec) failure = "cannot move " + partial.string() + " to " + destination.string() + ": " + ec.message();
  }
  if (!failure.empty()) {
    fs::remove(partial, ec);
    engine::Debug::LogError(failure);
    error(failure);
    co_return;
  }
  engine::Debug::Log("File successfully downloaded and saved to " + destination.string());
  ok();
}

float WebRequestDownload::GetProgress() {
  if (!webRequest) throw std::logic_error("WebRequestDownload.GetProgress: no download has started");
  return webRequest->downloadProgress();
}

engine::Routine WebRequestDownload::GetDownloadFileSize(std::string url) {
  auto request = engine::WebRequest::Head(url);
  co_await request->SendWebRequest();
  const std::string text = request->GetResponseHeader("Content-Length");
  int64_t length = 0;
  // The length is read and dropped: nothing takes it from this routine.
  [[maybe_unused]] auto parsed = std::from_chars(text.data(), text.data() + text.size(), length);
}

}  // namespace HttpNet
