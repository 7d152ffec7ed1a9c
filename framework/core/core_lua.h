// The Lua face of the framework core: settings, logging, timers, the action queue, small helpers.
// Classes in a dotted namespace are found at that path (`GameCommon.DebugTools.DebugHelper`), the
// rest at their own global name (`TimeTaskManager`).
#pragma once

#include "engine/lua/LuaEnv.h"

// Needs the engine's exports in `env` first (Behaviour, Transform, DateTime, AsyncOperation).
void RegisterCoreLua(engine::lua::LuaEnv& env);
