// The Lua face of the object pools, the unit base and the unit maker.
#pragma once

#include "engine/lua/LuaEnv.h"

void RegisterPoolsLua(engine::lua::LuaEnv& env);
