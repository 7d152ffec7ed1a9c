// The behaviour that receives a channel SDK's callbacks, each empty by default: a channel's SDK comes
// with a listener derived from it, set as QSDKManager's listener. Also the home of the form text a
// channel SDK posts to its servers. Exported to the scripts. Main thread only.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "framework/core/InsertionOrderedMap.h"

class QSDKListener : public engine::Behaviour {
  ENGINE_COMPONENT(QSDKListener)

 public:
  virtual void onInitSuccess() {}
  virtual void onInitFailed(const std::string& message) {}
  virtual void onLoginSuccess(const std::string& userInfo) {}
  virtual void onLoginFailed(const std::string& errMsg) {}
  virtual void onLogoutSuccess(const std::string& msg) {}
  virtual void onLogoutFailed(const std::string& msg) {}
  virtual void onPaySuccess(const std::string& payResult) {}
  virtual void onPayFailed(const std::string& payResult) {}
  virtual void onPayCancel(const std::string& payResult) {}
  virtual void onExitSuccess(const std::string& msg) {}
  virtual void onExitFailed(const std::string& msg) {}
  virtual void PostSDKAcount() {}

  // "k1=v1&k2=v2" in the map's order; the empty text for an empty map. Keys and values are
  // percent-encoded byte by byte (everything but A-Z, a-z, 0-9, "-", ".", "_" and "~" becomes "%XX",
  // upper-case), so that a player's "&" or "=" cannot add or split a field. A value that its caller
  // escaped already is escaped again: "%26" is sent as "%2526".
  static std::string MakePostData(const InsertionOrderedMap<std::string>& args);
};
