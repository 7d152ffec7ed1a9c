// The Lua face of the engine classes the scripts use: scene objects, time, the application and the
// math value types. Scripts reach them under the engine's own class names as globals (`GameObject`,
// `Transform`, `Vector3`, ...), the way the game's scripts were written against the engine.
#pragma once

#include "engine/lua/LuaEnv.h"

// Must run before any other area's exports: their classes derive from these or take them as arguments.
void RegisterEngineLua(engine::lua::LuaEnv& env);
