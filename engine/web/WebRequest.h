// The engine's web request: one HTTP(S) GET, HEAD or POST, sent once, whose answer goes to a download
// handler. Every request runs on the one web thread (a curl multi handle serving them all, started by
// the first send); SendWebRequest hands back an operation that completes on the main thread, so a
// routine can co_await it.
//
// What the transfer does: redirects are followed (up to 32); HTTPS peers and host names are always
// verified; no Accept-Encoding is sent and nothing is decoded, so the handler gets the bytes as served;
// loopback addresses never go through a proxy.
//
// Threads: everything here is main thread only. While the request runs, downloadedBytes,
// downloadProgress and responseCode read counters the web thread moves; the rest of the answer (result,
// error, headers, the handler's content) is there once IsDone(), which turns true in the main-thread
// queue drain (a Player frame) after the web thread finished with the request, its handler closed.
// The end of a Player shuts the web thread down (main thread, through a Player shutdown hook) before it clears the
// main-thread queue, so that no transfer outlives the Player and no completion lands in the next one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/web/DownloadHandler.h"
#include "engine/web/TransferOperation.h"
#include "engine/web/WebForm.h"
#include "engine/web/WebHeaders.h"

namespace engine {

class WebRequest;

namespace detail {
class WebTransfer;
}

enum class WebRequestResult {
  InProgress,
  Success,
  // No answer: refused, unreachable, a broken transfer, the time limit or an abort.
  ConnectionError,
  // An answer whose status is 400 or above. The status is in responseCode; error() stays empty,
  // because nothing went wrong with the transfer itself.
  ProtocolError,
  // The answer came but its handler could not take it (a file that cannot be written).
  DataProcessingError,
};

// Holds its request, so that `auto op = WebRequest::Get(url)->SendWebRequest();` keeps the request
// reachable as op->webRequest().
class WebRequestAsyncOperation final : public detail::TransferOperation {
 public:
  const std::shared_ptr<WebRequest>& webRequest() const { return m_request; }

 private:
  friend class WebRequest;
  std::shared_ptr<WebRequest> m_request;
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
 public:
  // The error text of a request that ran out of its time limit.
  static constexpr std::string_view TimeoutError = "Request timeout";
  // The error text of an aborted request (Abort, or ShutdownAll while it ran).
  static constexpr std::string_view AbortedError = "Request aborted";

  // A GET whose body goes to a DownloadHandlerBuffer.
  static std::shared_ptr<WebRequest> Get(std::string url);
  // A HEAD, with no handler: the headers are the answer.
  static std::shared_ptr<WebRequest> Head(std::string url);
  // A POST of `body` with the given Content-Type; the answer goes to a DownloadHandlerBuffer.
  static std::shared_ptr<WebRequest> Post(std::string url, std::string body, std::string contentType);
  static std::shared_ptr<WebRequest> Post(std::string url, const WebForm& form);

  // A sent request runs to its end even when every reference to it is dropped (the web thread holds
  // it meanwhile): only Abort stops it.
  ~WebRequest() = default;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  const std::string& url() const;
  const std::string& method() const;

  // ---- Before sending; after it each setter logs an error and changes nothing.
  // Replaces a header of the same name (names compare without case). A name or value holding a line
  // break, or a name holding ":", is refused with an error.
  void SetRequestHeader(std::string_view name, std::string_view value);
  // "" when the header is not set.
  std::string GetRequestHeader(std::string_view name) const;
  // Null: the body is received (and counted) but kept nowhere. A handler serves one request.
  void SetDownloadHandler(std::shared_ptr<DownloadHandler> handler);
  const std::shared_ptr<DownloadHandler>& downloadHandler() const;
  // Seconds for the whole transfer; 0 (the default) means no limit. Ending at the limit gives the
  // error TimeoutError and ConnectionError.
  void SetTimeout(int seconds);
  int timeout() const;

  // Starts the request. Sending twice logs an error and returns the first operation (or, once that is
  // gone, one that is already done).
  std::shared_ptr<WebRequestAsyncOperation> SendWebRequest();
  // Ends a running request as ConnectionError with AbortedError; it becomes done in the next drain. A
  // request not yet sent ends so as soon as it is sent. A finished request is left as it is.
  void Abort();

  // ---- The answer.
  bool IsDone() const;
  bool IsSent() const;
  WebRequestResult result() const;
  // "" while running, on success and on a ProtocolError.
  const std::string& error() const;
  // The HTTP status of the final answer; 0 until a status line arrived, and when none did.
  long responseCode() const;
  // 0..1 while the body arrives when its length is known (0 when it is not); 1 once done with success.
  float downloadProgress() const;
  // Body bytes received so far (after redirects; for a ranged request only the range).
  uint64_t downloadedBytes() const;
  // The final answer's headers once done (empty before); names compare without case, "" when absent.
  std::string GetResponseHeader(std::string_view name) const;
  const WebHeaders& GetResponseHeaders() const;

  // Aborts every running request and fetch, joins the web thread and frees its curl handles; the
  // aborted operations complete in the next drain, if any comes. The next send starts a new thread.
  // Main thread; also run at process exit for a thread still going.
  static void ShutdownAll();

 private:
  WebRequest(std::string url, std::string method);
  // Refuses (with an error naming `what`) a change after sending.
  bool CheckNotSent(std::string_view what) const;

  std::shared_ptr<detail::WebTransfer> m_transfer;
  // Weak: the operation holds the request.
  std::weak_ptr<WebRequestAsyncOperation> m_operation;
};

}  // namespace engine
