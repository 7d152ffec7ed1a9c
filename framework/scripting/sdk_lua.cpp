#include "framework/scripting/sdk_lua.h"

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/lua/Lua.h"
#include "framework/scripting/SDKListener.h"

void RegisterSdkLua(engine::lua::LuaEnv& env) {
  env.Class<SDKListener, engine::Behaviour>("SDKListener")
      .Singleton(&SDKListener::Instance)
      .Method("Init", &SDKListener::Init)
      .Method("OnGetEngineMessage", &SDKListener::OnGetEngineMessage)
      .Method("PayCompleted", &SDKListener::PayCompleted)
      .Method("PayCancel", &SDKListener::PayCancel);
}
