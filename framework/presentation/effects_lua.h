// The effects' Lua face: the effect manager, the registry, the effect classes and their helpers.
#pragma once

#include "engine/lua/LuaEnv.h"

void RegisterEffectsLua(engine::lua::LuaEnv& env);
