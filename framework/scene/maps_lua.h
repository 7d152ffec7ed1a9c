// The Lua face of the map data: the scene group, the map configs with their records, the area tests
// and the teleport trigger, each at the class's own global name.
#pragma once

#include "engine/lua/LuaEnv.h"

// Needs the engine's exports in `env` first (Vector2, Vector3, GameObject, Behaviour).
void RegisterMapsLua(engine::lua::LuaEnv& env);
