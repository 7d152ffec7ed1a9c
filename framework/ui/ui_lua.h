// The Lua face of the UI framework: the manager, windows and views, and the render-queue keepers.
#pragma once

#include "engine/lua/LuaEnv.h"

void RegisterUILua(engine::lua::LuaEnv& env);
