// The Lua face of the game-server connection: `MapServer` (MapServer.Instance and its calls), the
// same instance under `MapServerConnectionInstance`, and the connection workers
// `NetWork.SocketClientConnection` and `MapServerConnection` that scripts may make and drive themselves.
#pragma once

#include "engine/lua/LuaEnv.h"

void RegisterMapServerLua(engine::lua::LuaEnv& env);
