/*
 * Runs a GET as a routine that suspends until the request ends, then turns its result and error
 * text into callbacks. RequestData packs its arguments into a record and starts that routine on
 * the shared host.
 */
#include "framework/net/WebRequestMgr.h"

#include <memory>
#include <utility>

#include "engine/core/Debug.h"
#include "framework/core/CoroutineHelper.h"

namespace {

// Dropping a request leaves it running (only Abort stops one), so a routine that ends early, by a throw
// or with its host, stops its request here.
class AbortOnExit {
 public:
  explicit AbortOnExit(std::shared_ptr<engine::WebRequest> request) : m_request(std::move(request)) {}
  ~AbortOnExit() {
    // After a normal finish the request is done, so this does nothing; the pointer must not be
    // null.
    if (!m_request->IsDone()) m_request->Abort();
  }
  AbortOnExit(const AbortOnExit&) = delete;
  AbortOnExit& operator=(const AbortOnExit&) = delete;

 private:
  std::shared_ptr<engine::WebRequest> m_request;
};

}  // namespace

// The record is taken by value so that it lives in the routine's own frame: the callbacks are
// needed after the wait, when the caller's copy may be gone.
engine::Routine WebRequestMgr::WebRequestGet(WebRequestData data) {
  std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(data.Uri());
  AbortOnExit abortOnExit(request);
  request->SetTimeout(data.timeout());
  co_await request->SendWebRequest();

  // A local of the routine, passed to callbacks by reference: a callback must not keep that
  // reference.
  const WebRequestResponseData response(request);
  ReportWebResult(data, response, request->result(), request->error());
}

void WebRequestMgr::ReportWebResult(const WebRequestData& data, const WebRequestResponseData& response,
                                    engine::WebRequestResult result, std::string_view error) {
  using engine::WebRequestResult;
  if (error.empty() && result == WebRequestResult::Success) {
    if (data.OnFinishOK()) data.OnFinishOK()(response);
    return;
  }
  if (error.empty() && result == WebRequestResult::ProtocolError) {
    if (data.OnFinishFail()) data.OnFinishFail()(response);
    return;
  }
  // ConnectionError with the time-out text calls OnError, then OnTimeOut; the same text under
  // another result calls OnTimeOut alone. Success with some other error text still lands here and
  // calls OnError.
  const bool networkError = result == WebRequestResult::ConnectionError;
  const bool timedOut = error == engine::WebRequest::TimeoutError;
  if ((networkError || !timedOut) && data.OnError()) data.OnError()(response);
  if (timedOut && data.OnTimeOut()) data.OnTimeOut()();
}

void WebRequestMgr::RequestData(std::string url, WebRequestData::ResponseAction OnGetListOk,
                                WebRequestData::ResponseAction OnGetListErr,
                                WebRequestData::ResponseAction OnGetListFail,
                                WebRequestData::TimeOutAction OnGetListTimeout) {
  // Checked before the arguments are moved, since the log message still needs the url.
  CoroutineHelper* host = CoroutineHelper::Instance();
  if (host == nullptr) {
    engine::Debug::LogError("Helpers.RequestData: no Player runs to host the request for \"" + url +
                            "\"; nothing was sent");
    return;
  }
  WebRequestData data(std::move(url), std::move(OnGetListOk), std::move(OnGetListErr), std::move(OnGetListFail),
                      std::move(OnGetListTimeout));
  host->StartCoroutine(WebRequestGet(std::move(data)));
}
