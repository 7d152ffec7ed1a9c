#include "framework/scripting/scripting_lua.h"

#include <optional>
#include <string_view>

#include "engine/lua/Lua.h"
#include "framework/scripting/LuaManager.h"

void RegisterScriptingLua(engine::lua::LuaEnv& env) {
  env.Class<LuaManager>("LuaManager")
      .Singleton(&LuaManager::Instance)
      .Method("GetLuaModule", &LuaManager::GetLuaModule)
      .Method("GetLuaSingleton", &LuaManager::GetLuaSingleton)
      .Method("DoFile", [](LuaManager& manager, std::string_view fileName, std::string_view chunkName,
                           std::optional<engine::lua::Table> environment) {
        return manager.DoFile(fileName, chunkName, environment.value_or(engine::lua::Table()));
      });
}
