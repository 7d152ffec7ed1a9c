// The Lua face of the characters and weapons bound to scripts, their bone list and event receiver,
// and the engine's animation-event record they pass on.
#pragma once

#include "engine/lua/LuaEnv.h"

void RegisterCharactersLua(engine::lua::LuaEnv& env);
