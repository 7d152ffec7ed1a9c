// The scripts' view of the widget toolkit, the renderers and materials, the camera and the tweens.
// Registered after the engine's core classes and before the UI framework's, whose members take these
// types.
#pragma once

#include "engine/lua/LuaEnv.h"

void RegisterWidgetsLua(engine::lua::LuaEnv& env);
