// The web thread: one curl multi handle serving every web request and URL fetch.
// Threads: WebTransfer::Send, RequestAbort, DownloadProgress, DeliverProgress, DeliverCompletion,
// WebThread::Submit, Wake and Shutdown run on the main thread (the static destructor's Shutdown at
// exit too); WebThread::Run and everything it calls (Activate, End, PostProgress and the curl
// callbacks) run on the web thread.
#include "engine/web/WebTransfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Player.h"
#include "engine/core/Text.h"
#include "engine/web/NoProxy.h"

namespace engine::detail {
namespace {

constexpr long kMaxRedirects = 32;
// curl_multi_poll also returns on curl's own timers and on a wake-up; this only bounds an idle wait.
constexpr int kIdlePollMilliseconds = 1000;

// A header line comes with its line break, and its fields are padded with spaces and tabs; a CR or LF
// in front of a field is no padding and stays.
std::string_view TrimHeader(std::string_view text) { return TrimStart(TrimEnd(text), " \t"); }

// curl refuses a URL holding a space or a control character, where a browser would encode it; paths
// of data folders ("file:///home/me/My Game/...") do hold spaces.
std::string UrlForCurl(std::string_view url) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(url.size());
  for (const char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F) {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

// The curl side of one transfer; made when the web thread takes the transfer up, freed when it ends.
struct WebTransfer::Curl {
  CURL* easy = nullptr;
  bool added = false;
  curl_slist* headers = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  bool bodyBegun = false;
  bool handlerFailed = false;
  std::string handlerError;
  // A failure before curl ran (no handle, no multi slot), reported as a connection error.
  std::string setupError;

  ~Curl() {
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }
};

WebTransfer::WebTransfer() = default;
WebTransfer::~WebTransfer() = default;

namespace {

class WebThread {
 public:
  static WebThread& Instance() {
    static WebThread thread;
    return thread;
  }

  ~WebThread() { Shutdown(); }

  void Submit(const std::shared_ptr<WebTransfer>& transfer);
  void Wake();
  void Shutdown();

 private:
  WebThread() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // The queue must outlive this object: at exit, Shutdown's thread still posts to it. Touching it
    // here finishes its construction first, so it is destroyed after.
    MainThreadQueue::PendingCount();
  }

  void Run();
  void Activate(const std::shared_ptr<WebTransfer>& transfer);
  // Ends a transfer: curl handle gone, handler closed, answer filled in, completion posted.
  void End(WebTransfer& transfer, CURLcode code, bool aborted);
  void EndActive(size_t index, CURLcode code, bool aborted);
  void PostProgress();

  // Guards m_incoming and m_stop; a leaf: nothing else is locked or called while it is held.
  std::mutex m_mutex;
  std::vector<std::shared_ptr<WebTransfer>> m_incoming;
  bool m_stop = false;

  // Made by Submit before the thread starts and freed by Shutdown after it is joined; curl_multi_wakeup
  // is the one call the main thread makes on it meanwhile, which curl allows from any thread.
  CURLM* m_multi = nullptr;
  std::thread m_thread;

  // Web thread only.
  std::vector<std::shared_ptr<WebTransfer>> m_active;
};

// Ends a transfer that never reached the web thread because the thread could not start.
void FailOnMainThread(const std::shared_ptr<WebTransfer>& transfer, std::string error) {
  transfer->result = WebRequestResult::ConnectionError;
  transfer->error = std::move(error);
  auto operation = std::move(transfer->operation);
  MainThreadQueue::Post([transfer, operation] { transfer->DeliverCompletion(operation); });
}

void WebThread::Submit(const std::shared_ptr<WebTransfer>& transfer) {
  if (!m_thread.joinable()) {
    // The thread stops with the Player, before the main-thread queue it posts to is cleared.
    static const int hookKey = 0;
    Player::AddShutdownHook(&hookKey, [] { WebThread::Instance().Shutdown(); });
    m_multi = curl_multi_init();
    if (!m_multi) {
      FailOnMainThread(transfer, "The web thread cannot start: curl_multi_init failed");
      return;
    }
    m_stop = false;
    try {
      m_thread = std::thread([this] { Run(); });
    } catch (const std::exception& e) {
      curl_multi_cleanup(m_multi);
      m_multi = nullptr;
      FailOnMainThread(transfer, std::string("The web thread cannot start: ") + e.what());
      return;
    }
  }
  {
    std::lock_guard lock(m_mutex);
    m_incoming.push_back(transfer);
  }
  curl_multi_wakeup(m_multi);
}

void WebThread::Wake() {
  if (m_thread.joinable()) curl_multi_wakeup(m_multi);
}

void WebThread::Shutdown() {
  if (!m_thread.joinable()) return;
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  curl_multi_wakeup(m_multi);
  m_thread.join();
  curl_multi_cleanup(m_multi);
  m_multi = nullptr;
}

// ---- Web thread ----------------------------------------------------------------------------------

size_t OnHeaderLine(char* data, size_t size, size_t count, void* user) noexcept {
  auto& transfer = *static_cast<WebTransfer*>(user);
  const size_t bytes = size * count;
  try {
    const std::string_view line = TrimHeader(std::string_view(data, bytes));
    if (line.starts_with("HTTP/")) {
      // A new answer begins (after a redirect or an interim 100): only the final one's headers count.
      transfer.responseHeaders.clear();
      transfer.reason.clear();
      const size_t codeStart = line.find(' ');
      if (codeStart != std::string_view::npos) {
        const std::string_view rest = line.substr(codeStart + 1);
        long code = 0;
        const auto parsed = std::from_chars(rest.data(), rest.data() + rest.size(), code);
        if (parsed.ec == std::errc()) transfer.responseCode.store(code);
        const size_t reasonStart = rest.find(' ');
        if (reasonStart != std::string_view::npos)
          transfer.reason = std::string(TrimHeader(rest.substr(reasonStart + 1)));
      }
    } else if (line.empty()) {
      // The blank line closing a header block.
    } else if ((data[0] == ' ' || data[0] == '\t') && !transfer.responseHeaders.empty()) {
      // An obsolete folded line continues the previous header.
      transfer.responseHeaders.back().second += ' ';
      transfer.responseHeaders.back().second += line;
    } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
      transfer.responseHeaders.emplace_back(std::string(TrimHeader(line.substr(0, colon))),
                                            std::string(TrimHeader(line.substr(colon + 1))));
    }
    return bytes;
  } catch (...) {
    transfer.curl->handlerFailed = true;
    transfer.curl->handlerError = "Out of memory while reading the headers of " + transfer.url;
    return 0;
  }
}

// Runs the handler's BeginBody once, with the final answer's status, length and headers (all of them are
// in by the first byte of its body).
bool BeginBody(WebTransfer& transfer) {
  auto& curl = *transfer.curl;
  curl.bodyBegun = true;
  long code = 0;
  curl_easy_getinfo(curl.easy, CURLINFO_RESPONSE_CODE, &code);
  curl_off_t length = -1;
  curl_easy_getinfo(curl.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  transfer.responseCode.store(code);
  // Before the first byte is counted, so that a reader who sees bytes also sees the length.
  transfer.expectedBytes.store(length);
  if (!transfer.handler) return true;
  if (DownloadHandlerHooks::Begin(*transfer.handler, code, transfer.responseHeaders, curl.handlerError)) return true;
  curl.handlerFailed = true;
  return false;
}

size_t OnBodyData(char* data, size_t size, size_t count, void* user) noexcept {
  auto& transfer = *static_cast<WebTransfer*>(user);
  auto& curl = *transfer.curl;
  const size_t bytes = size * count;
  try {
    if (!curl.bodyBegun && !BeginBody(transfer)) return 0;
    if (transfer.handler && !DownloadHandlerHooks::Receive(*transfer.handler, data, bytes, curl.handlerError)) {
      curl.handlerFailed = true;
      return 0;
    }
  } catch (const std::exception& e) {
    curl.handlerFailed = true;
    curl.handlerError = std::string("The download handler failed: ") + e.what();
    return 0;
  } catch (...) {
    curl.handlerFailed = true;
    curl.handlerError = "The download handler failed: unknown exception";
    return 0;
  }
  transfer.downloadedBytes.fetch_add(bytes);
  return bytes;
}

void WebThread::Activate(const std::shared_ptr<WebTransfer>& shared) {
  WebTransfer& transfer = *shared;
  transfer.curl = std::make_unique<WebTransfer::Curl>();
  auto& curl = *transfer.curl;
  curl.easy = curl_easy_init();
  if (!curl.easy) {
    curl.setupError = "Cannot start the request for " + transfer.url + ": curl_easy_init failed";
    End(transfer, CURLE_FAILED_INIT, false);
    return;
  }
  CURL* easy = curl.easy;
  curl_easy_setopt(easy, CURLOPT_PRIVATE, static_cast<void*>(&transfer));
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, curl.errorBuffer);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_URL, UrlForCurl(transfer.url).c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, transfer.allowFileUrls ? "http,https,file" : "http,https");
  // A server may send us elsewhere on the web, never into the local files.
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_NOPROXY, NoProxyList().c_str());
  // Larger reads than curl's 16 KB default: downloads of whole bundles and patch archives are the common case.
  curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 256L * 1024);
  if (transfer.timeoutSeconds > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(transfer.timeoutSeconds));
  switch (transfer.method) {
    case WebTransfer::Method::Get: break;
    case WebTransfer::Method::Head: curl_easy_setopt(easy, CURLOPT_NOBODY, 1L); break;
    case WebTransfer::Method::Post:
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.body.size()));
      // The body is fixed once sent and lives as long as the transfer.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.body.data());
      break;
  }
  for (const auto& [name, value] : transfer.requestHeaders) {
    // "Name;" is curl's way to send a header with an empty value.
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    curl.headers = curl_slist_append(curl.headers, line.c_str());
  }
  // curl would hold a large POST back for a "100 Continue" that small servers never send.
  if (!FindHeader(transfer.requestHeaders, "Expect")) curl.headers = curl_slist_append(curl.headers, "Expect:");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, curl.headers);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeaderLine);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, static_cast<void*>(&transfer));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBodyData);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, static_cast<void*>(&transfer));

  const CURLMcode added = curl_multi_add_handle(m_multi, easy);
  if (added != CURLM_OK) {
    curl.setupError = "Cannot start the request for " + transfer.url + ": " + curl_multi_strerror(added);
    End(transfer, CURLE_FAILED_INIT, false);
    return;
  }
  curl.added = true;
  m_active.push_back(shared);
}

void WebThread::End(WebTransfer& transfer, CURLcode code, bool aborted) {
  if (!transfer.curl) transfer.curl = std::make_unique<WebTransfer::Curl>();
  auto& curl = *transfer.curl;
  if (curl.added) curl_multi_remove_handle(m_multi, curl.easy);
  curl.added = false;

  try {
    const bool answered = !aborted && code == CURLE_OK && curl.setupError.empty();
    // An answer without a body still reaches its handler, so an empty download makes its file; a HEAD
    // answer has no body by definition and must not create or empty one.
    if (answered && !curl.bodyBegun && transfer.method != WebTransfer::Method::Head) BeginBody(transfer);
    if (curl.bodyBegun && transfer.handler) {
      std::string endError;
      const bool complete = answered && !curl.handlerFailed;
      if (!DownloadHandlerHooks::End(*transfer.handler, complete, endError) && !curl.handlerFailed) {
        curl.handlerFailed = true;
        curl.handlerError = std::move(endError);
      }
    }
  } catch (const std::exception& e) {
    curl.handlerFailed = true;
    curl.handlerError = std::string("The download handler failed: ") + e.what();
  } catch (...) {
    curl.handlerFailed = true;
    curl.handlerError = "The download handler failed: unknown exception";
  }

  if (curl.easy) {
    long status = 0;
    curl_easy_getinfo(curl.easy, CURLINFO_RESPONSE_CODE, &status);
    if (status != 0) transfer.responseCode.store(status);
  }
  const long status = transfer.responseCode.load();
  if (aborted) {
    transfer.result = WebRequestResult::ConnectionError;
    transfer.error = WebRequest::AbortedError;
  } else if (!curl.setupError.empty()) {
    transfer.result = WebRequestResult::ConnectionError;
    transfer.error = curl.setupError;
  } else if (curl.handlerFailed) {
    transfer.result = WebRequestResult::DataProcessingError;
    transfer.error =
        curl.handlerError.empty() ? "The download handler refused the data of " + transfer.url : curl.handlerError;
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    transfer.result = WebRequestResult::ConnectionError;
    transfer.error = WebRequest::TimeoutError;
  } else if (code != CURLE_OK) {
    transfer.result = WebRequestResult::ConnectionError;
    transfer.error = curl.errorBuffer[0] ? curl.errorBuffer : curl_easy_strerror(code);
  } else if (status >= 400) {
    transfer.result = WebRequestResult::ProtocolError;
  } else {
    transfer.result = WebRequestResult::Success;
  }
  transfer.curl.reset();

  auto operation = std::move(transfer.operation);
  MainThreadQueue::Post([shared = transfer.shared_from_this(), operation] { shared->DeliverCompletion(operation); });
}

void WebThread::EndActive(size_t index, CURLcode code, bool aborted) {
  const auto transfer = m_active[index];
  m_active.erase(m_active.begin() + static_cast<std::ptrdiff_t>(index));
  End(*transfer, code, aborted);
}

void WebThread::PostProgress() {
  for (const auto& transfer : m_active) {
    const uint64_t bytes = transfer->downloadedBytes.load();
    if (bytes == transfer->lastPostedBytes || transfer->progressPosted.exchange(true)) continue;
    transfer->lastPostedBytes = bytes;
    MainThreadQueue::Post([transfer] { transfer->DeliverProgress(); });
  }
}

void WebThread::Run() {
  for (;;) {
    try {
      std::vector<std::shared_ptr<WebTransfer>> incoming;
      bool stop = false;
      {
        std::lock_guard lock(m_mutex);
        incoming.swap(m_incoming);
        stop = m_stop;
      }
      for (const auto& transfer : incoming) {
        if (stop || transfer->abortRequested.load()) {
          End(*transfer, CURLE_OK, true);
        } else {
          Activate(transfer);
        }
      }
      for (size_t i = 0; i < m_active.size();) {
        if (stop || m_active[i]->abortRequested.load()) {
          EndActive(i, CURLE_OK, true);
        } else {
          ++i;
        }
      }
      if (stop) return;

      int running = 0;
      curl_multi_perform(m_multi, &running);
      // Collected first: ending a transfer frees the message curl handed out.
      std::vector<std::pair<CURL*, CURLcode>> finished;
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
        if (message->msg == CURLMSG_DONE) finished.emplace_back(message->easy_handle, message->data.result);
      }
      for (const auto& [easy, code] : finished) {
        for (size_t i = 0; i < m_active.size(); ++i) {
          if (m_active[i]->curl && m_active[i]->curl->easy == easy) {
            EndActive(i, code, false);
            break;
          }
        }
      }
      PostProgress();
      curl_multi_poll(m_multi, nullptr, 0, kIdlePollMilliseconds, nullptr);
    } catch (const std::exception& e) {
      Debug::LogError(std::string("Web thread: ") + e.what() + "; the requests it was serving go on");
    } catch (...) {
      Debug::LogError("Web thread: unknown exception; the requests it was serving go on");
    }
  }
}

}  // namespace

// ---- Main thread ---------------------------------------------------------------------------------

void WebTransfer::Send(std::shared_ptr<TransferOperation> completes) {
  sent = true;
  progressTarget = completes;
  operation = std::move(completes);
  WebThread::Instance().Submit(shared_from_this());
}

void WebTransfer::RequestAbort() {
  abortRequested.store(true);
  if (sent) WebThread::Instance().Wake();
}

float WebTransfer::DownloadProgress() const {
  if (done && result == WebRequestResult::Success) return 1.0f;
  // Bytes first: the length is stored before the first byte is counted.
  const uint64_t bytes = downloadedBytes.load();
  const int64_t expected = expectedBytes.load();
  if (expected <= 0) return 0.0f;
  return std::min(1.0f, static_cast<float>(static_cast<double>(bytes) / static_cast<double>(expected)));
}

void WebTransfer::DeliverProgress() {
  progressPosted.store(false);
  if (auto target = progressTarget.lock()) target->UpdateProgress(DownloadProgress());
}

void WebTransfer::DeliverCompletion(const std::shared_ptr<TransferOperation>& completed) {
  done = true;
  if (completed) completed->Finish();
}

void ShutdownWebThread() { WebThread::Instance().Shutdown(); }

}  // namespace engine::detail

namespace engine {

// Loopback never goes through a proxy (the local servers of tests and tools); other hosts follow the
// environment's no_proxy, which curl would otherwise read itself.
const std::string& NoProxyList() {
  static const std::string list = [] {
    const char* env = std::getenv("no_proxy");
    if (!env || !*env) env = std::getenv("NO_PROXY");
    std::string value = env ? env : "";
    if (value == "*") return value;
    if (!value.empty()) value += ',';
    return value + "localhost,127.0.0.1,::1";
  }();
  return list;
}

}  // namespace engine
