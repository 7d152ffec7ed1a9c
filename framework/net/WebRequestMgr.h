// The frame-stepped GET behind the scripts' small downloads (server lists, announcements). The caller
// starts the routine on a host, usually CoroutineHelper::Instance(). Exported to the scripts. Main
// thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Routine.h"
#include "engine/web/WebRequest.h"
#include "framework/net/WebRequestData.h"
#include "framework/net/WebRequestResponseData.h"

class WebRequestMgr {
 public:
  // Sends one GET for data.Uri() within data.timeout() seconds and, once it ends, calls the callbacks
  // its outcome asks for (see ReportWebResult). A request still running when the routine dies with its
  // host is aborted.
  static engine::Routine WebRequestGet(WebRequestData data);
  // Starts one WebRequestGet of `url` on CoroutineHelper: OnGetListOk on success, OnGetListFail on an
  // HTTP error status, OnGetListErr on any other error, OnGetListTimeout (after OnGetListErr) on a
  // time-out. Without a Player to host the routine, an error is logged and nothing is sent.
  static void RequestData(std::string url, WebRequestData::ResponseAction OnGetListOk,
                          WebRequestData::ResponseAction OnGetListErr, WebRequestData::ResponseAction OnGetListFail,
                          WebRequestData::TimeOutAction OnGetListTimeout);

  // What WebRequestGet does once its request ends: the callbacks the outcome asks for, each only when set:
  //   no error text, success           OnFinishOK
  //   no error text, HTTP error status OnFinishFail
  //   otherwise                        OnError when it is a network error, then OnTimeOut when the text
  //                                    is the time-out text; any other failure calls OnError, so that no
  //                                    request ends without a word to its caller
  static void ReportWebResult(const WebRequestData& data, const WebRequestResponseData& response,
                              engine::WebRequestResult result, std::string_view error);
};
