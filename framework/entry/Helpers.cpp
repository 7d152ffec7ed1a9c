#include "framework/entry/Helpers.h"

#include <utility>

#include "framework/net/WebRequestMgr.h"
#include "framework/ui/ClickLock.h"

NewNoticeData Helpers::GetJsonData(std::string_view text) { return NewNoticeData::FromJson(text); }

void Helpers::RequestData(std::string url, ResponseAction OnGetListOk, ResponseAction OnGetListErr,
                          ResponseAction OnGetListFail, TimeOutAction OnGetListTimeout) {
  WebRequestMgr::RequestData(std::move(url), std::move(OnGetListOk), std::move(OnGetListErr), std::move(OnGetListFail),
                             std::move(OnGetListTimeout));
}

void Helpers::SetBtnIsCanClick() { ClickLock::Instance().SetBtnIsCanClick(); }

bool Helpers::IsClickLocked() { return ClickLock::Instance().IsClickLocked(); }

std::shared_ptr<TimeTask> Helpers::GetTimeTask() { return ClickLock::Instance().mTimeTask; }
