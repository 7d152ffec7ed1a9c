// Main thread only; the transfer itself runs on the web thread (WebTransfer.cpp).
#include "engine/web/UrlFetch.h"

#include <utility>

#include "engine/content/AssetBundle.h"
#include "engine/web/DownloadHandler.h"
#include "engine/web/WebTransfer.h"

namespace engine {

// The transfer and the fetch share the buffer: the transfer fills it as its handler, and the fetch
// reads it through m_buffer once done.
UrlFetch::UrlFetch(std::string url, std::string method)
    : m_transfer(std::make_shared<detail::WebTransfer>()), m_buffer(std::make_shared<DownloadHandlerBuffer>()) {
  m_transfer->url = std::move(url);
  m_transfer->methodName = std::move(method);
  m_transfer->allowFileUrls = true;
  m_transfer->handler = m_buffer;
}

// Comes last in Get and Post, because method, body and headers must be in place before the
// transfer is sent.
std::shared_ptr<UrlFetch> UrlFetch::Start(std::shared_ptr<UrlFetch> fetch) {
  fetch->m_transfer->Send(fetch);
  return fetch;
}

std::shared_ptr<UrlFetch> UrlFetch::Get(std::string url) {
  // The constructor is private, so make_shared cannot reach it.
  std::shared_ptr<UrlFetch> fetch(new UrlFetch(std::move(url), "GET"));
  fetch->m_transfer->method = detail::WebTransfer::Method::Get;
  return Start(std::move(fetch));
}

std::shared_ptr<UrlFetch> UrlFetch::Post(std::string url, const WebForm& form) {
  std::shared_ptr<UrlFetch> fetch(new UrlFetch(std::move(url), "POST"));
  fetch->m_transfer->method = detail::WebTransfer::Method::Post;
  fetch->m_transfer->body = form.Encode();
  fetch->m_transfer->requestHeaders.emplace_back("Content-Type", std::string(WebForm::ContentType));
  return Start(std::move(fetch));
}

const std::string& UrlFetch::url() const { return m_transfer->url; }

// The web thread may still be appending to the buffer before done is set, so until then callers
// get a shared empty vector.
const std::vector<uint8_t>& UrlFetch::bytes() const {
  static const std::vector<uint8_t> none;
  return m_transfer->done ? m_buffer->data() : none;
}

std::string UrlFetch::text() const {
  const auto& data = bytes();
  return std::string(data.begin(), data.end());
}

// A ProtocolError leaves the transfer's own error empty, so the text is built from the status: 404
// with reason "Not Found" gives "404 Not Found", and without a reason just "404". It is kept in
// m_statusError because the method returns a reference.
const std::string& UrlFetch::error() const {
  static const std::string none;
  if (!m_transfer->done) return none;
  if (m_transfer->result != WebRequestResult::ProtocolError) return m_transfer->error;
  if (m_statusError.empty()) {
    m_statusError = std::to_string(m_transfer->responseCode.load());
    if (!m_transfer->reason.empty()) m_statusError += " " + m_transfer->reason;
  }
  return m_statusError;
}

long UrlFetch::responseCode() const { return m_transfer->responseCode.load(); }

std::string UrlFetch::GetResponseHeader(std::string_view name) const {
  if (!m_transfer->done) return {};
  const std::string* value = FindHeader(m_transfer->responseHeaders, name);
  return value ? *value : std::string();
}

// Asking too early does not set m_bundleAsked, so a later ask can still load.
const std::shared_ptr<AssetBundle>& UrlFetch::assetBundle() {
  if (m_bundleAsked || !m_transfer->done || !error().empty()) return m_bundle;
  // Set before loading, so bytes that hold no bundle are tried once and later asks return the same
  // null.
  m_bundleAsked = true;
  m_bundle = AssetBundle::LoadFromMemory(m_buffer->data());
  return m_bundle;
}

uint64_t UrlFetch::bytesDownloaded() const { return m_transfer->downloadedBytes.load(); }

int64_t UrlFetch::expectedBytes() const { return m_transfer->expectedBytes.load(); }

void UrlFetch::Abort() {
  if (!m_transfer->done) m_transfer->RequestAbort();
}

}  // namespace engine
