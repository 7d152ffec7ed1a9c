#include "framework/scripting/pools_lua.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Behaviour.h"
#include "engine/lua/Lua.h"
#include "framework/core/EnginePool.h"
#include "framework/core/UnitBase.h"
#include "framework/scripting/LuaPool.h"

namespace {

using engine::lua::LuaEnv;

void ExportUnits(LuaEnv& env) {
  using GameCommon::UnitBase;
  env.Class<GameCommon::IPoolObject>("GameCommon.IPoolObject").Method("Free", &GameCommon::IPoolObject::Free);
  env.Class<GameCommon::PoolObjectBase>("GameCommon.PoolObjectBase")
      .Constructor<>()
      .Method("Free", &GameCommon::PoolObjectBase::Free);
  env.Class<UnitBase, engine::Behaviour>("GameCommon.UnitBase")
      .Method("InitResource", &UnitBase::InitResource)
      .Method("Destroy", &UnitBase::Destroy)
      .Method("Free", &UnitBase::Free);
  env.Class<GameCommon::GameUnitCreater>("GameCommon.GameUnitCreater")
      .Static("CreateGameUnit",
              [](std::string_view typeName) { return GameCommon::GameUnitCreater::CreateGameUnit(typeName); });
}

void ExportEnginePools(LuaEnv& env) {
  using Common::Pool::Engine::PoolIdentifier;
  using Common::Pool::Engine::PoolManager;
  // The type is the class table the script names it by (`PoolIdentifier('fx', GameCommon.UnitBase)`).
  env.Class<PoolIdentifier>("Common.Pool.Engine.PoolIdentifier")
      .Constructor([](std::string name, engine::lua::TypeArg type) {
        return PoolIdentifier(std::move(name), std::type_index(*type.type));
      })
      .Property("name", &PoolIdentifier::name)
      .Method("Equal", [](const PoolIdentifier& self, std::string_view name, engine::lua::TypeArg type) {
        return self.Equal(name, std::type_index(*type.type));
      });
  env.Class<PoolManager>("Common.Pool.Engine.PoolManager")
      .Singleton(&PoolManager::Instance)
      .Property("root", &PoolManager::root)
      .Method("Free", &PoolManager::FreeUnit)
      .Method("Clear", &PoolManager::Clear);
}

void ExportScriptPools(LuaEnv& env) {
  using Common::Pool::Lua::PoolManager;
  // Items come from the manager's Spawn; the pools themselves stay the managers' own.
  env.Class<UnitPoolItem>("UnitPoolItem")
      .Property("name", &UnitPoolItem::name)
      .Property("m_scriptName", &UnitPoolItem::m_scriptName)
      .Property("gameObject", &UnitPoolItem::gameObject)
      .Property("poolItemObj", [](const UnitPoolItem& self) { return self.poolItemObj.Get(); })
      .Property("transform", &UnitPoolItem::transform)
      .Property("Module", &UnitPoolItem::Module)
      .Method("Init", &UnitPoolItem::Init)
      .Method("LoadSuccess", &UnitPoolItem::LoadSuccess);
  env.Class<PoolManager>("Common.Pool.Lua.PoolManager")
      .Singleton(&PoolManager::Instance)
      .Property("root", &PoolManager::root)
      .Method("Spawn", &PoolManager::Spawn)
      .Method("Free", &PoolManager::Free)
      .Method("Clear", &PoolManager::Clear);
}

}  // namespace

void RegisterPoolsLua(LuaEnv& env) {
  ExportUnits(env);
  ExportEnginePools(env);
  ExportScriptPools(env);
}
