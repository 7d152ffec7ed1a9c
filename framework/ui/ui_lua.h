// The Lua face of the UI framework: the manager, windows and views, the render-queue keepers and the
// UI half of Helpers.
#pragma once

#include "engine/lua/LuaEnv.h"

void RegisterUILua(engine::lua::LuaEnv& env);
