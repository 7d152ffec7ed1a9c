// The Lua face of the rendering helpers: the planar reflection's fields, the scene buffer's statics,
// the transform animators' and the material helpers' fields, shaders with their properties' kinds, the
// material shorthands scripts know the engine by, and the shader utility's operations on materials
// with its table of methods, which scripts may read, fill and replace.
#pragma once

#include "engine/lua/LuaEnv.h"

// After the engine's and the UI's exports (render textures and transforms are their values).
void RegisterRenderingLua(engine::lua::LuaEnv& env);
