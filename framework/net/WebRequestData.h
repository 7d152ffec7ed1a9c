// One GET for WebRequestMgr::WebRequestGet: where to, how long it may take, and who hears of the result.
// Exported to the scripts, which make one per request. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/web/WebRequest.h"

class WebRequestResponseData;

class WebRequestData {
 public:
  using ResponseAction = std::function<void(const WebRequestResponseData&)>;
  using TimeOutAction = std::function<void()>;

  WebRequestData() = default;
  // The callbacks come in the scripts' order (ok, network error, HTTP error, time-out); no time limit.
  WebRequestData(std::string uri, ResponseAction onFinishOk, ResponseAction onError, ResponseAction onFinishFail,
                 TimeOutAction onTimeOut);

  const ResponseAction& OnFinishOK() const { return m_onFinishOk; }
  void SetOnFinishOK(ResponseAction action) { m_onFinishOk = std::move(action); }
  const ResponseAction& OnFinishFail() const { return m_onFinishFail; }
  void SetOnFinishFail(ResponseAction action) { m_onFinishFail = std::move(action); }
  const ResponseAction& OnError() const { return m_onError; }
  void SetOnError(ResponseAction action) { m_onError = std::move(action); }
  const TimeOutAction& OnTimeOut() const { return m_onTimeOut; }
  void SetOnTimeOut(TimeOutAction action) { m_onTimeOut = std::move(action); }
  const std::string& Uri() const { return m_uri; }
  void SetUri(std::string uri) { m_uri = std::move(uri); }
  // Seconds; 0 means no limit.
  int timeout() const { return m_timeout; }
  void SetTimeout(int seconds) { m_timeout = seconds; }

  // The scripts' own slot: they may park a request here; the framework never writes it.
  std::shared_ptr<engine::WebRequest> webRequest;

 private:
  ResponseAction m_onFinishOk;
  ResponseAction m_onFinishFail;
  ResponseAction m_onError;
  TimeOutAction m_onTimeOut;
  std::string m_uri;
  int m_timeout = 0;
};
