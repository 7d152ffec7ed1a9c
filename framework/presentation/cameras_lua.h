// The Lua face of the camera behaviours: the follow camera with its presets and modes, the camera
// shows, pinch zoom, and the shakes, trackers and small camera-rig behaviours.
#pragma once

#include "engine/lua/LuaEnv.h"

// After the engine's exports (the behaviours derive from Behaviour; curves, transforms and widgets are
// their arguments).
void RegisterCamerasLua(engine::lua::LuaEnv& env);
