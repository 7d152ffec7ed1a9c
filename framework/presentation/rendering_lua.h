// The Lua face of the rendering helpers: the planar reflection's fields, the scene buffer's statics
// and the transform animators' fields.
#pragma once

#include "engine/lua/LuaEnv.h"

// After the engine's and the UI's exports (render textures and transforms are their values).
void RegisterRenderingLua(engine::lua::LuaEnv& env);
