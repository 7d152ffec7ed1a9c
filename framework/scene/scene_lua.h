// The Lua face of scene loading: `Scene.SceneLoader`, `Scene.SceneAssetLoader`, `CacheScene` and
// `CacheSceneFinder` (with `CacheSceneFinder.SceneType`), plus the engine's `AssetBundle` and
// `LoadSceneMode` they hand out and take.
#pragma once

#include "engine/lua/LuaEnv.h"

// Needs the engine's exports in `env` first (Object, Behaviour, GameObject, AsyncOperation).
void RegisterSceneLua(engine::lua::LuaEnv& env);
