// The Lua face of the WebSocket transport: `WebSocketConnection.Instance` with Init, Connect, Close,
// Send, ImmediatelySend and IsConnected, and the last message sent as `m_sendData` (a byte string) and
// `m_sendLength`.
#pragma once

#include "engine/lua/LuaEnv.h"

void RegisterWebSocketLua(engine::lua::LuaEnv& env);
