// The legacy URL fetch: starts at once, keeps the whole answer in memory and is itself the operation a
// routine awaits. It reads file:// URLs (local files; raw spaces in the path are fine) as well as
// http(s):// ones, the local files too on the web thread, so a large bundle never holds up a frame.
// Unlike WebRequest, an answer with an HTTP error status is an error here ("404 Not Found"), since a
// caller of the fetch asks only whether it has an error text.
//
// Threads: main thread only. It completes, and its Progress() moves, in main-thread queue drains
// (Player frames); bytesDownloaded reads the web thread's live counter.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/web/TransferOperation.h"
#include "engine/web/WebForm.h"

namespace engine {

namespace detail {
class WebTransfer;
}
class AssetBundle;
class DownloadHandlerBuffer;

class UrlFetch final : public detail::TransferOperation {
 public:
  static std::shared_ptr<UrlFetch> Get(std::string url);
  // A form POST; an empty form still POSTs (with an empty body).
  static std::shared_ptr<UrlFetch> Post(std::string url, const WebForm& form);

  // A started fetch runs to its end even when every reference to it is dropped: only Abort stops it.

  const std::string& url() const;

  // ---- Once done (empty, or 0, while running).
  // The body, whatever the status: an error page is still readable.
  const std::vector<uint8_t>& bytes() const;
  // The bytes as they came, with no decoding.
  std::string text() const;
  // "" on success; the transfer's error text, or the status and reason ("404 Not Found") of an answer
  // of 400 or above.
  const std::string& error() const;
  // The HTTP status (0 for a file:// URL and when no answer came).
  long responseCode() const;
  // Names compare without case; "" when absent.
  std::string GetResponseHeader(std::string_view name) const;
  // The bytes opened as an asset bundle on the first ask (AssetBundle::LoadFromMemory; the console has
  // the error when they hold none) and the same bundle on every later ask, unloaded or not. Null while
  // running, after an error, or when the bytes are no bundle.
  const std::shared_ptr<AssetBundle>& assetBundle();
  // The bundle an earlier assetBundle() opened; never opens one.
  const std::shared_ptr<AssetBundle>& openedAssetBundle() const { return m_bundle; }

  // Live: body bytes received so far.
  uint64_t bytesDownloaded() const;
  // Live: the length the answer announced (Content-Length, or a local file's size); -1 while unknown.
  int64_t expectedBytes() const;

  // Ends the fetch with the error "Request aborted" (done in the next drain).
  void Abort();

 private:
  UrlFetch(std::string url, std::string method);
  static std::shared_ptr<UrlFetch> Start(std::shared_ptr<UrlFetch> fetch);

  std::shared_ptr<detail::WebTransfer> m_transfer;
  std::shared_ptr<DownloadHandlerBuffer> m_buffer;
  mutable std::string m_statusError;
  std::shared_ptr<AssetBundle> m_bundle;
  bool m_bundleAsked = false;
};

}  // namespace engine
