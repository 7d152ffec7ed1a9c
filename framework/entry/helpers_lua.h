#pragma once

#include "engine/lua/LuaEnv.h"

// Helpers, with every member the scripts reach.
void RegisterHelpersLua(engine::lua::LuaEnv& env);
