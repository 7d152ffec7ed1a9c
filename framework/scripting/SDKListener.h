// The behaviour on the persistent scene object "SDKListener": the Java side (the account SDK and the
// MyCard payment SDK) sends its results to that object by name, and every result goes on, as one
// text, to OnGetEngineMessage of the "SDKManager" script singleton. Exported to the scripts.
//
// It lives in the scripting library rather than beside the Android bridge because it calls into the
// Lua host, and the resources library (which the host builds on) already builds on the platform one.
// Main thread only: the engine delivers Java's messages from its main-thread queue.
#pragma once

#include <string>
#include <string_view>

#include "engine/java/JavaMessageReceiver.h"
#include "engine/lua/Function.h"
#include "engine/lua/Table.h"
#include "framework/core/BehaviourSingleInstance.h"

class SDKListener : public BehaviourSingleInstanceDontDestroy<SDKListener>, public engine::JavaMessageReceiver {
  ENGINE_COMPONENT(SDKListener)

 public:
  // Binds the "SDKManager" singleton and its OnGetEngineMessage through the Lua host. Start-up calls it
  // once, on the instance that Instance() creates together with its scene object.
  void Init();

  // The Java side's entry points (the scripts may call them too).
  void OnGetEngineMessage(const std::string& result);
  // Payment texts are logged by kind and length only: they carry order and account details.
  void PayCompleted(const std::string& result);
  // The text from Java is logged (by length) but not forwarded: the scripts get the fixed cancel
  // message instead.
  void PayCancel(const std::string& result);

  bool OnJavaMessage(std::string_view method, const std::string& text) override;

  engine::lua::Table sdkManager;
  engine::lua::Function<void(engine::lua::Table, std::string)> luaSDKMessage;

 private:
  // Hands `text` to the scripts, or drops it (logged) when there is nothing alive to hand it to.
  void Forward(std::string_view kind, const std::string& text);
};
