/*
 * Moves the address and callbacks into the record; the initializers follow the members'
 * declaration order, in which fail precedes error, unlike the parameters.
 */
#include "framework/net/WebRequestData.h"

#include <utility>

WebRequestData::WebRequestData(std::string uri, ResponseAction onFinishOk, ResponseAction onError,
                               ResponseAction onFinishFail, TimeOutAction onTimeOut)
    : m_onFinishOk(std::move(onFinishOk)),
      m_onFinishFail(std::move(onFinishFail)),
      m_onError(std::move(onError)),
      m_onTimeOut(std::move(onTimeOut)),
      m_uri(std::move(uri)) {}
