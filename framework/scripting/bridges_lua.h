// The Lua face of the world queries (navigation mesh, physics ray casts) and of the static script
// bridges (LuaCallBridge, LuaTransform, LuaClickCheck, LuaSystemInfo, LuaQuaternion,
// EngineObjectExtention).
#pragma once

#include "engine/lua/LuaEnv.h"

void RegisterBridgesLua(engine::lua::LuaEnv& env);
