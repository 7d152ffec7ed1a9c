// The Lua face of the HTTP helpers and the records they fill: `WebRequestMgr` with `WebRequestData`
// and `WebRequestResponseData`, `HttpServer.HttpServerConnection` with the answers it gives,
// `HttpWorker`, the server-list and announcement records, `Vector3SCChange`, and the engine's transfers
// as the helpers hand them over (`WebRequest`, `UrlFetch`). Byte arrays are Lua strings; out values
// come back as extra results.
#pragma once

#include "engine/lua/LuaEnv.h"

void RegisterHttpLua(engine::lua::LuaEnv& env);
