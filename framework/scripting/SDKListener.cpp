#include "framework/scripting/SDKListener.h"

#include "engine/core/Debug.h"
#include "engine/lua/LuaError.h"
#include "framework/scripting/LuaManager.h"

namespace {

// What the console gets in place of a payment text.
std::string Described(const std::string& text) { return "<" + std::to_string(text.size()) + " bytes>"; }

}  // namespace

void SDKListener::Init() {
  // A missing module or singleton leaves the listener unbound (its messages are dropped) rather than
  // stopping start-up: the game runs without the SDK's results.
  LuaManager& host = LuaManager::Instance();
  try {
    sdkManager = host.GetLuaSingleton("SDKManager");
    if (!sdkManager.IsNil())
      luaSDKMessage = sdkManager.GetFunction<void(engine::lua::Table, std::string)>(std::string("OnGetEngineMessage"));
  } catch (const engine::lua::LuaError& error) {
    sdkManager = engine::lua::Table();
    luaSDKMessage = decltype(luaSDKMessage)();
    engine::Debug::LogError(std::string("SDKListener: cannot bind SDKManager: ") + error.what());
  }
}

void SDKListener::OnGetEngineMessage(const std::string& result) { Forward("OnGetEngineMessage", result); }

void SDKListener::PayCompleted(const std::string& result) {
  engine::Debug::Log("MyCardCall PayCompleted: " + Described(result));
  Forward("PayCompleted", result);
}

void SDKListener::PayCancel(const std::string& result) {
  engine::Debug::Log("MyCardCall PayCancel: " + Described(result));
  Forward("PayCancel", R"({"type":"OnPayCancel"})");
}

bool SDKListener::OnJavaMessage(std::string_view method, const std::string& text) {
  if (method == "OnGetEngineMessage")
    OnGetEngineMessage(text);
  else if (method == "PayCompleted")
    PayCompleted(text);
  else if (method == "PayCancel")
    PayCancel(text);
  else
    return false;
  return true;
}

void SDKListener::Forward(std::string_view kind, const std::string& text) {
  // A result nobody receives is lost for good (a payment among them), so each drop leaves a line:
  // unbound means Init found no "SDKManager" or no OnGetEngineMessage; a bound function whose
  // environment is gone means the game has shut its Lua host down.
  if (luaSDKMessage.IsNil()) {
    engine::Debug::LogWarning("SDKListener: SDKManager.OnGetEngineMessage is not bound, dropped " + std::string(kind) +
                              " message " + Described(text));
    return;
  }
  if (!luaSDKMessage.IsAlive() || !LuaManager::GetUniqueEnv()) {
    engine::Debug::LogWarning("SDKListener: the Lua host is gone, dropped " + std::string(kind) + " message " +
                              Described(text));
    return;
  }
  luaSDKMessage(sdkManager, text);
}
