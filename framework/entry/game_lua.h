// The Lua face of the application object and the UI folder setting.
#pragma once

#include "engine/lua/LuaEnv.h"

void RegisterGameLua(engine::lua::LuaEnv& env);
