// The Lua face of the path-table stack: the path table and its front door, the loaders, workers and
// creaters' managers, the named-resource requests, the download work and the request starter.
#pragma once

#include "engine/lua/LuaEnv.h"

void RegisterPathTableLua(engine::lua::LuaEnv& env);
