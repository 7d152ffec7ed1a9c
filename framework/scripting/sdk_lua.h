// The Lua face of the SDK listener.
#pragma once

#include "engine/lua/LuaEnv.h"

void RegisterSdkLua(engine::lua::LuaEnv& env);
