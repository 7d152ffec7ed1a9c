#include "framework/presentation/units_lua.h"

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/lua/Lua.h"
#include "framework/core/UnitBase.h"
#include "framework/presentation/Buff.h"
#include "framework/presentation/GameUnitBase.h"
#include "framework/presentation/GameUnitBasePool.h"
#include "framework/presentation/MonsterModelPos.h"

void RegisterUnitsLua(engine::lua::LuaEnv& env) {
  env.Class<MeshControllerBase, engine::Behaviour>("MeshControllerBase");
  env.Class<GameUnitBaseInfo>("GameUnitBaseInfo").SharedConstructor<>();
  env.Class<GameUnitBase<>, GameCommon::UnitBase>("GameUnitBase")
      .Property("m_transform", [](const GameUnitBase<>& self) { return self.m_transform.Get(); });
  env.Class<MonsterModelPos, GameUnitBase<>>("MonsterModelPos");
  env.Class<buff, GameUnitBase<>>("buff");

  // The pool the scripts make for monster models; pools of other unit types are the host's.
  using Pool = GameUnitBasePool<MonsterModelPos>;
  env.Class<Pool>("GameUnitBasePool_MonsterModelPos")
      .SharedConstructor<std::string>()
      .SharedConstructor<>()
      .Property("m_poolObject", [](const Pool& self) { return self.m_poolObject.Get(); })
      .Method("Spawn", [](Pool& self) { return self.Spawn().Get(); })
      .Method("Free", [](Pool& self, MonsterModelPos* unit) { self.Free(engine::Ref<MonsterModelPos>(unit)); })
      .Method("Clear", [](Pool& self) { self.Clear(); });
}
