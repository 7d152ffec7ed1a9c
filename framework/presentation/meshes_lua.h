// The Lua face of the combined skinned meshes (the controller, its group records, the monster
// collector) and of the scene's lighting behaviours.
#pragma once

#include "engine/lua/LuaEnv.h"

void RegisterMeshesLua(engine::lua::LuaEnv& env);
