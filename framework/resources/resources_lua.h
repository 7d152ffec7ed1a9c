// The Lua face of the content stack: the loader switch, the path cache with its loaders and the
// behaviour that holds one, the bundle cache with its pending-request record, and the content scheme's
// paths, each at its own global name (`ResourceManager`, `GameObectLoader`, `LoaderBehaviour`,
// `AssetBundleManager`, `BundleLoadInfo`, ...).
#pragma once

#include "engine/lua/LuaEnv.h"

// Needs the engine's exports in `env` first (Behaviour as LoaderBehaviour's base, Transform and
// GameObject for the spawn callbacks, Routine for the routines handed to the scripts).
void RegisterResourcesLua(engine::lua::LuaEnv& env);
