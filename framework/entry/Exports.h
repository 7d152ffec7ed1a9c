// The one list that hands every exported area to a Lua environment. Each area keeps its own Lua
// face in a *_lua.cpp file beside the logic it binds; this is where they all meet.
#pragma once

#include "engine/lua/LuaEnv.h"

// Registers every exported class, enum and function of the framework and the engine in `env`.
void RegisterAllExports(engine::lua::LuaEnv& env);
