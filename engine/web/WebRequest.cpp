// Main thread only; the transfer itself runs on the web thread (WebTransfer.cpp).
#include "engine/web/WebRequest.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/web/WebTransfer.h"

namespace engine {
namespace {

bool HoldsLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// Gives error() something lasting to refer to; returning a reference to a temporary "" would leave
// it dangling.
const std::string& Empty() {
  static const std::string empty;
  return empty;
}

}  // namespace

// Only fills in the URL and the method's name; the factories then set the Method value where the
// transfer needs it, and a handler if there is one.
WebRequest::WebRequest(std::string url, std::string method) : m_transfer(std::make_shared<detail::WebTransfer>()) {
  m_transfer->url = std::move(url);
  m_transfer->methodName = std::move(method);
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  std::shared_ptr<WebRequest> request(new WebRequest(std::move(url), "GET"));
  request->m_transfer->method = detail::WebTransfer::Method::Get;
  request->m_transfer->handler = std::make_shared<DownloadHandlerBuffer>();
  return request;
}

std::shared_ptr<WebRequest> WebRequest::Head(std::string url) {
  std::shared_ptr<WebRequest> request(new WebRequest(std::move(url), "HEAD"));
  request->m_transfer->method = detail::WebTransfer::Method::Head;
  return request;
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType) {
  std::shared_ptr<WebRequest> request(new WebRequest(std::move(url), "POST"));
  request->m_transfer->method = detail::WebTransfer::Method::Post;
  request->m_transfer->body = std::move(body);
  request->m_transfer->handler = std::make_shared<DownloadHandlerBuffer>();
  // Goes through SetRequestHeader, so a content type holding a line break is logged and left out.
  // An empty one adds no header.
  if (!contentType.empty()) request->SetRequestHeader("Content-Type", contentType);
  return request;
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const WebForm& form) {
  return Post(std::move(url), form.Encode(), std::string(WebForm::ContentType));
}

const std::string& WebRequest::url() const { return m_transfer->url; }
const std::string& WebRequest::method() const { return m_transfer->methodName; }

// Each setter calls this first and returns without a change when it is false. `what` names the
// refused call in the log.
bool WebRequest::CheckNotSent(std::string_view what) const {
  if (!m_transfer->sent) return true;
  Debug::LogError("WebRequest " + m_transfer->url + ": " + std::string(what) +
                  " after the request was sent; a sent request cannot change, so this was ignored");
  return false;
}

void WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
  if (!CheckNotSent("SetRequestHeader(" + std::string(name) + ")")) return;
  // A line break would start a new header line and a colon would end the name early. An empty
  // value passes this check.
  if (name.empty() || name.find(':') != std::string_view::npos || HoldsLineBreak(name) || HoldsLineBreak(value)) {
    Debug::LogError("WebRequest " + m_transfer->url + ": SetRequestHeader refused the header name \"" +
                    std::string(name) + "\": a name must be non-empty without ':', and neither may break a line");
    return;
  }
  // Replaces the value in place, keeping the header's position and first spelling: setting
  // "content-type" after "Content-Type" changes only the value.
  for (auto& [key, existing] : m_transfer->requestHeaders) {
    if (SameHeaderName(key, name)) {
      existing = std::string(value);
      return;
    }
  }
  m_transfer->requestHeaders.emplace_back(std::string(name), std::string(value));
}

std::string WebRequest::GetRequestHeader(std::string_view name) const {
  const std::string* value = FindHeader(m_transfer->requestHeaders, name);
  return value ? *value : std::string();
}

void WebRequest::SetDownloadHandler(std::shared_ptr<DownloadHandler> handler) {
  if (CheckNotSent("SetDownloadHandler")) m_transfer->handler = std::move(handler);
}

const std::shared_ptr<DownloadHandler>& WebRequest::downloadHandler() const { return m_transfer->handler; }

void WebRequest::SetTimeout(int seconds) {
  if (!CheckNotSent("SetTimeout")) return;
  // A negative limit is stored as 0, so it also lifts one set earlier: 30 followed by -1 leaves no
  // limit.
  if (seconds < 0) {
    Debug::LogError("WebRequest " + m_transfer->url + ": SetTimeout(" + std::to_string(seconds) +
                    ") is negative; the request keeps no time limit");
    seconds = 0;
  }
  m_transfer->timeoutSeconds = seconds;
}

int WebRequest::timeout() const { return m_transfer->timeoutSeconds; }

std::shared_ptr<WebRequestAsyncOperation> WebRequest::SendWebRequest() {
  if (m_transfer->sent) {
    Debug::LogError("WebRequest " + m_transfer->url + ": SendWebRequest called twice; a request is sent once");
    // While the first operation is alive, both callers share it and complete together.
    if (auto first = m_operation.lock()) return first;
    // The first operation outlives the transfer it waits for, so the request is done by now.
    std::shared_ptr<WebRequestAsyncOperation> done(new WebRequestAsyncOperation());
    // Holds the request just as the first operation did, so webRequest() works on this one too.
    done->m_request = shared_from_this();
    // Completes the new operation, so a routine that awaits it does not wait for a transfer that
    // has already ended.
    m_transfer->DeliverCompletion(done);
    return done;
  }
  std::shared_ptr<WebRequestAsyncOperation> operation(new WebRequestAsyncOperation());
  // shared_from_this needs a shared_ptr owner, which the private constructor and the factories
  // ensure.
  operation->m_request = shared_from_this();
  // Recorded so that a second SendWebRequest can find this operation.
  m_operation = operation;
  m_transfer->Send(operation);
  return operation;
}

// A request not yet sent also gets past this check, since its done is still false.
void WebRequest::Abort() {
  if (!m_transfer->done) m_transfer->RequestAbort();
}

bool WebRequest::IsDone() const { return m_transfer->done; }
bool WebRequest::IsSent() const { return m_transfer->sent; }

// The stored result counts only once done is set; a request that was never sent reports InProgress
// as well.
WebRequestResult WebRequest::result() const {
  return m_transfer->done ? m_transfer->result : WebRequestResult::InProgress;
}

const std::string& WebRequest::error() const { return m_transfer->done ? m_transfer->error : Empty(); }

// Needs no done check, because the counter is loaded atomically while the web thread may be moving
// it.
long WebRequest::responseCode() const { return m_transfer->responseCode.load(); }

float WebRequest::downloadProgress() const { return m_transfer->DownloadProgress(); }

uint64_t WebRequest::downloadedBytes() const { return m_transfer->downloadedBytes.load(); }

// Reads through GetResponseHeaders, so it finds nothing before the request is done. When a header
// such as Set-Cookie came several times, this gives the first; the full list holds the rest.
std::string WebRequest::GetResponseHeader(std::string_view name) const {
  const std::string* value = FindHeader(GetResponseHeaders(), name);
  return value ? *value : std::string();
}

const WebHeaders& WebRequest::GetResponseHeaders() const {
  static const WebHeaders none;
  return m_transfer->done ? m_transfer->responseHeaders : none;
}

// Acts on the one web thread that all requests share, so it ends fetches started by UrlFetch too.
void WebRequest::ShutdownAll() { detail::ShutdownWebThread(); }

}  // namespace engine
