// The Lua face of the content stack: the loader switch, the path cache, the bundle cache and the
// content scheme's paths, each at its own global name (`ResourceManager`, `LoadManager`, ...).
#pragma once

#include "engine/lua/LuaEnv.h"

// Needs the engine's exports in `env` first (Transform and GameObject for the spawn callbacks).
void RegisterResourcesLua(engine::lua::LuaEnv& env);
