// The Lua face of the bridge to the Android side: AndroidTools, which the scripts call nearly whole, and
// the Java object handles some of its members answer.
#pragma once

#include "engine/lua/LuaEnv.h"

void RegisterPlatformLua(engine::lua::LuaEnv& env);
