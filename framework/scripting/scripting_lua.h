// The Lua face of the Lua host itself.
#pragma once

#include "engine/lua/LuaEnv.h"

void RegisterScriptingLua(engine::lua::LuaEnv& env);
