// The Lua face of the script-bound behaviours.
#pragma once

#include "engine/lua/LuaEnv.h"

void RegisterBehavioursLua(engine::lua::LuaEnv& env);
