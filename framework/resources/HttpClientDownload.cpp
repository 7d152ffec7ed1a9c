/*
 * Fetches texts and files over web requests and reports each result through callbacks.
 * HttpClientDownload adapts the plain success flag of HttpClient to separate ok and error
 * callbacks, and FailureOf decides for both kinds of request what counts as a failure. The
 * completion lambdas carry copies of what they need and do not refer to the client or the handler,
 * so either may go away while a request runs.
 */
#include "framework/resources/HttpClientDownload.h"

#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/web/DownloadHandler.h"
#include "engine/web/WebRequest.h"

namespace fs = std::filesystem;

namespace HttpNet {
namespace {

// "" for a request that succeeded with a 2xx answer; otherwise what went wrong.
std::string FailureOf(const engine::WebRequest& request) {
  if (request.result() == engine::WebRequestResult::Success) {
    const long status = request.responseCode();
    // A successful result with status 0 passes as well. So 204 gives an empty text, while 404
    // gives "HTTP error 404".
    if (status == 0 || (status >= 200 && status < 300)) return {};
    return "HTTP error " + std::to_string(status);
  }
  // The request's own message comes first. If it has none, the status text stands in, because an
  // empty return would be read as success.
  if (!request.error().empty()) return request.error();
  return "HTTP error " + std::to_string(request.responseCode());
}

}  // namespace

void HttpClient::GetText(const std::string& url, TextHandler handler) const {
  auto request = engine::WebRequest::Get(url);
  request->SetTimeout(m_timeoutSeconds);
  auto operation = request->SendWebRequest();
  // The lambda holds the request, since the status and body are read from it only at completion.
  operation->OnCompleted([request, handler = std::move(handler)] {
    const std::string failure = FailureOf(*request);
    if (!failure.empty()) {
      handler(false, {}, failure);
      return;
    }
    auto buffer = std::dynamic_pointer_cast<engine::DownloadHandlerBuffer>(request->downloadHandler());
    handler(true, buffer ? buffer->text() : std::string(), {});
  });
}

void HttpClient::GetFile(const std::string& url, const std::string& destination, FileHandler handler) const {
  const fs::path target(destination);
  const fs::path partial(PartialPathFor(destination));
  std::error_code ec;
  // A bare file name has no parent folder, and the step is skipped. If the folder cannot be
  // created, the handler is called before GetFile returns and no request is sent.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  if (ec) {
    handler(false, "cannot create the folder of " + destination + ": " + ec.message());
    return;
  }
  auto request = engine::WebRequest::Get(url);
  request->SetTimeout(m_timeoutSeconds);
  // For "patch.zip" the body goes to "patch.zip.part" in the same folder, so the later rename does
  // not cross folders.
  request->SetDownloadHandler(std::make_shared<engine::DownloadHandlerFile>(partial));
  auto operation = request->SendWebRequest();
  operation->OnCompleted([request, target, partial, handler = std::move(handler)] {
    std::string failure = FailureOf(*request);
    std::error_code ec;
    if (failure.empty()) {
      // The rename replaces a file already under the target name. Until then an older file there
      // stays untouched.
      fs::rename(partial, target, ec);
      if (ec) failure = "cannot move " + partial.string() + " to " + target.string() + ": " + ec.message();
    }
    if (!failure.empty()) {
      // Nothing resumes this file: whatever arrived is of no use.
      fs::remove(partial, ec);
      handler(false, failure);
      return;
    }
    handler(true, {});
  });
}

HttpClientDownload::HttpClientDownload() : httpClient(std::make_shared<HttpClient>()) {}

void HttpClientDownload::GetString(const std::string& url, StringAction ok, StringAction error) {
  httpClient->GetText(url, [url, ok = std::move(ok), error = std::move(error)](bool succeeded, const std::string& body,
                                                                               const std::string& failure) {
    if (succeeded) {
      // The request itself went well: a fault in the caller's handler is the caller's, and reporting it
      // as a failed request as well would answer one request twice.
      try {
        ok(body);
      } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("exception in the GetString handler: ") + e.what() + "\n" + url);
      } catch (...) {
        engine::Debug::LogError("exception in the GetString handler\n" + url);
      }
      return;
    }
    const std::string text = failure + "\n" + url;
    if (error) {
      error(text);
      return;
    }
    engine::Debug::LogError(text);
    ok(FailureText);
  });
}

// Both callbacks are called without a test for empty, unlike the error callback of GetString, so
// the caller must pass both.
void HttpClientDownload::DownloadFile(const std::string& url, Action ok, StringAction error) {
  if (m_savePath.empty()) {
    error("no destination set for the download of " + url);
    return;
  }
  // GetFile copies the destination into its own paths, so a later SetSavePath does not redirect a
  // running download.
  httpClient->GetFile(url, m_savePath,
                      [ok = std::move(ok), error = std::move(error)](bool succeeded, const std::string& failure) {
                        if (succeeded)
                          ok();
                        else
                          error(failure);
                      });
}

float HttpClientDownload::GetProgress() { return 0.0f; }

// Each request reads the limit when it starts; those already running keep the old one.
void HttpClientDownload::SetTimeOut(int timeout) { httpClient->SetTimeout(timeout); }

void HttpClientDownload::SetSavePath(const std::string& path) { m_savePath = path; }

}  // namespace HttpNet
