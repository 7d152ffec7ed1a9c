// Main thread only: binding and delivery call into the Lua environment.
#include "framework/net/LuaMessage.h"

#include "engine/lua/LuaError.h"
#include "framework/core/DebugHelper.h"
#include "framework/scripting/LuaManager.h"

using GameCommon::DebugTools::DebugHelper;
using GameCommon::DebugTools::DebugTypeEnum;

void LuaMessage::InitAction() {
  action = Action();
  engine::lua::LuaEnv* env = LuaManager::GetUniqueEnv();
  if (!env) return;
  try {
    action = env->GetFunction<void(int, std::string_view)>("NetMessageMgr.Process");
  } catch (const engine::lua::LuaError&) {
    // A value there that is no function binds nothing, like a missing path.
    action = Action();
  }
}

void LuaMessage::Process() {
  // A function of an environment that has since been disposed would swallow every message in silence;
  // it is as good as unbound.
  if (action.IsNil() || !action.IsAlive()) InitAction();
  if (action.IsNil()) {
    DebugHelper::LogError(DebugTypeEnum::MsgLog, "LuaMessage Action is Null");
    return;
  }
  const auto* bytes = reinterpret_cast<const char*>(m_stream.data());
  action(m_luaMsgType, std::string_view(bytes, m_stream.size()));
}
