// The Lua face of reachability and the network events: `NetWorkConnectCheck` (its change event as
// `NetWorkConnectChangeEvent`, with Add and Remove), `NetworkCheck`, the channel `NetWorkEventMananger`
// reached as `NetWEM.Instance`, and the enums `NetWorkEventEnum` and `CheckState`.
#pragma once

#include "engine/lua/LuaEnv.h"

void RegisterNetEventsLua(engine::lua::LuaEnv& env);
