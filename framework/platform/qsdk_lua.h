// The Lua face of the channel SDK: the facade QSDKManager, the SDK it forwards to, the listener, the
// records the scripts fill for it, the channel enumerations and the device address.
#pragma once

#include "engine/lua/LuaEnv.h"

void RegisterQSDKLua(engine::lua::LuaEnv& env);
