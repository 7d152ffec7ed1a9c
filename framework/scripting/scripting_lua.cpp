#include "framework/scripting/scripting_lua.h"

#include <optional>
#include <string_view>

#include "engine/lua/Lua.h"
#include "framework/scripting/LuaManager.h"

void RegisterScriptingLua(engine::lua::LuaEnv& env) {
  env.Class<LuaManager>("LuaManager")
      .Singleton(&LuaManager::Instance)
      .Method("Init", &LuaManager::Init)
      .Method("InitLibrary", &LuaManager::InitLibrary)
      .Method("PatchSearchPath", &LuaManager::PatchSearchPath)
      .Method("Update", &LuaManager::Update)
      .Method("Destroy", &LuaManager::Destroy)
      // To a script the environment is what Lua calls one: its global table, where the host's look-ups
      // read their paths and in which a chunk can be loaded. Handing out the C++ environment itself
      // would lend the scripts an object that Destroy frees. Nil while there is none.
      .Property("UniqueEnv",
                [](const LuaManager& manager) {
                  const engine::lua::LuaEnv* lua = manager.luaEnv.get();
                  return lua && !lua->IsDisposed() ? lua->Globals() : engine::lua::Table();
                })
      .Method("GetLuaModule", &LuaManager::GetLuaModule)
      .Method("GetLuaSingleton", &LuaManager::GetLuaSingleton)
      .Method("DoFile", [](LuaManager& manager, std::string_view fileName, std::string_view chunkName,
                           std::optional<engine::lua::Table> environment) {
        return manager.DoFile(fileName, chunkName, environment.value_or(engine::lua::Table()));
      });
}
