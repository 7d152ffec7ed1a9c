// The Lua face of the game-server connection: `MapServer` (MapServer.Instance() and its calls).
#pragma once

#include "engine/lua/LuaEnv.h"

void RegisterMapServerLua(engine::lua::LuaEnv& env);
