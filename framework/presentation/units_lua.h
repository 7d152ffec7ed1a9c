// The Lua face of the game units: the plain unit, the monster model and buff units, the mesh
// controller base, the info record base and the pool of monster models.
#pragma once

#include "engine/lua/LuaEnv.h"

void RegisterUnitsLua(engine::lua::LuaEnv& env);
