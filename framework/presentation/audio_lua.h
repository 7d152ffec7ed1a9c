// The Lua face of audio: the engine's clips, sources and listener, the audio manager and its players
// under GameCommon.AudioPlay, the helper the scripts call, and the scenes' audio behaviours.
#pragma once

#include "engine/lua/LuaEnv.h"

// After the engine's exports and the path-table requests (the players are units, their requests
// CreaterBase).
void RegisterAudioLua(engine::lua::LuaEnv& env);
