// The part of a web request or URL fetch that the web thread works on, and the web thread itself.
// Private to engine/web.
//
// Threads, field by field:
// - the request's settings are written on the main thread before Send and only read afterwards;
// - the counters (atomics) are moved by the web thread and read by the main thread at any time;
// - the answer (result, error, headers, reason) is written by the web thread before it posts the
//   completion and read by the main thread only once `done`, which that completion sets: the
//   main-thread queue's lock orders the two;
// - `done` and the operation's progress are main thread only (set by posted actions);
// - the curl handles are the web thread's alone.
// Send, RequestAbort and ShutdownWebThread run on the main thread; everything in WebTransfer.cpp
// below the "web thread" line runs on the web thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/web/DownloadHandler.h"
#include "engine/web/TransferOperation.h"
#include "engine/web/WebRequest.h"

namespace engine::detail {

struct DownloadHandlerHooks {
  static bool Begin(DownloadHandler& handler, long statusCode, const WebHeaders& headers, std::string& error) {
    return handler.BeginBody(statusCode, headers, error);
  }
  static bool Receive(DownloadHandler& handler, const char* data, size_t size, std::string& error) {
    return handler.ReceiveData(data, size, error);
  }
  static bool End(DownloadHandler& handler, bool complete, std::string& error) {
    return handler.EndBody(complete, error);
  }
};

class WebTransfer : public std::enable_shared_from_this<WebTransfer> {
 public:
  enum class Method { Get, Head, Post };

  // ---- Settings (main thread until sent).
  std::string url;
  std::string methodName;
  Method method = Method::Get;
  WebHeaders requestHeaders;
  std::string body;
  int timeoutSeconds = 0;
  // The legacy fetch also reads file:// URLs; web requests stay on the web.
  bool allowFileUrls = false;
  std::shared_ptr<DownloadHandler> handler;

  // ---- Counters.
  std::atomic<bool> abortRequested{false};
  std::atomic<uint64_t> downloadedBytes{0};
  // The final answer's Content-Length; -1 while unknown.
  std::atomic<int64_t> expectedBytes{-1};
  std::atomic<long> responseCode{0};
  // A progress action is waiting in the main-thread queue; the web thread posts no second one.
  std::atomic<bool> progressPosted{false};

  // ---- The answer.
  WebRequestResult result = WebRequestResult::InProgress;
  std::string error;
  WebHeaders responseHeaders;
  // The reason phrase of the final status line ("Not Found"); may be empty (HTTP/2 has none).
  std::string reason;

  // ---- Main thread.
  bool sent = false;
  bool done = false;

  // Main thread: hands the transfer to the web thread; `operation` completes when it ends.
  void Send(std::shared_ptr<TransferOperation> operation);
  // Main thread: asks the web thread to end the transfer as aborted.
  void RequestAbort();
  // Main thread.
  float DownloadProgress() const;

  // ---- Web thread (see WebTransfer.cpp).
  struct Curl;
  std::unique_ptr<Curl> curl;
  // Kept until the transfer ends, then moved into the posted completion, so the web thread never
  // destroys an operation (whose handlers belong to the main thread).
  std::shared_ptr<TransferOperation> operation;
  std::weak_ptr<TransferOperation> progressTarget;
  uint64_t lastPostedBytes = 0;

  WebTransfer();
  ~WebTransfer();
  WebTransfer(const WebTransfer&) = delete;
  WebTransfer& operator=(const WebTransfer&) = delete;

  // Posted actions, run on the main thread.
  void DeliverProgress();
  void DeliverCompletion(const std::shared_ptr<TransferOperation>& completed);
};

// Main thread. Joins the web thread (see WebRequest::ShutdownAll).
void ShutdownWebThread();

}  // namespace engine::detail
