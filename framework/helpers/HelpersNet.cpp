// Helpers' operations on the HTTP helpers and their records. Main thread only.
#include <utility>

#include "engine/core/Debug.h"
#include "framework/core/CoroutineHelper.h"
#include "framework/core/Helpers.h"
#include "framework/net/NewNoticeData.h"
#include "framework/net/WebRequestData.h"
#include "framework/net/WebRequestMgr.h"

// Returns as soon as the coroutine is started; the answer comes later. The address and the four
// callbacks travel together in one WebRequestData.
void Helpers::RequestData(std::string url, ResponseAction OnGetListOk, ResponseAction OnGetListErr,
                          ResponseAction OnGetListFail, TimeOutAction OnGetListTimeout) {
  CoroutineHelper* host = CoroutineHelper::Instance();
  // Without a host none of the four callbacks is called, so a caller waiting for one gets only
  // this log line.
  if (host == nullptr) {
    engine::Debug::LogError("Helpers.RequestData: no Player runs to host the request for \"" + url +
                            "\"; nothing was sent");
    return;
  }
  // From here on url and the callbacks are moved from and must not be read.
  WebRequestData data(std::move(url), std::move(OnGetListOk), std::move(OnGetListErr), std::move(OnGetListFail),
                      std::move(OnGetListTimeout));
  host->StartCoroutine(WebRequestMgr::WebRequestGet(std::move(data)));
}

NewNoticeData Helpers::GetJsonData(std::string_view text) { return NewNoticeData::FromJson(text); }
