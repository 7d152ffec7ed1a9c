// A frame of 1,000 script-bound behaviours whose modules have Update, dispatched by the player, against
// a raw loop calling the same 1,000 Lua functions through registry references with the same two
// arguments (table and object) and a traceback handler.
// Fair: the same functions, tables and calls in one Lua state, one thread; ours also walks the
// Player's behaviours. Goal: the frame costs at most 1.5x the loop.
#include <lua.hpp>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/lua/Lua.h"
#include "framework/scripting/LuaBehaviourBase.h"
#include "support/Ratio.h"
#include "support/TempDataFolder.h"

namespace {

constexpr int kBehaviours = 1000;
constexpr const char* kFactory = R"(
  return function()
    local module = { ticks = 0 }
    function module.Update(self, gameObject) self.ticks = self.ticks + 1 end
    return module
  end
)";

struct Scripts {
  engine::lua::LuaEnv env;
  std::vector<engine::lua::Table> tables;
  std::vector<engine::GameObject*> objects;

  Scripts() {
    auto factory = env.DoString(kFactory).at(0).As<engine::lua::Function<engine::lua::Table()>>();
    for (int i = 0; i < kBehaviours; ++i) {
      engine::GameObject* object = engine::GameObject::Create("scripted", nullptr, false);
      auto* behaviour = object->AddComponent<LuaBehaviourBase>();
      behaviour->SetModule(factory());
      object->SetActive(true);
      tables.push_back(behaviour->GetModule());
      objects.push_back(object);
    }
  }
};

int RawTraceback(lua_State* L) {
  luaL_traceback(L, L, lua_tostring(L, 1), 1);
  return 1;
}

void BM_BehaviourUpdates(benchmark::State& state) {
  bench::TempDataFolder data;
  engine::Player player(data.PlayerOptions());
  Scripts scripts;
  player.RunFrame(0.016f);
  for (auto _ : state) player.RunFrame(0.016f);
  LuaBehaviourBase::DisposeAll();
}
BENCHMARK(BM_BehaviourUpdates)->Unit(benchmark::kMicrosecond)->Repetitions(9);

void BM_RawCalls(benchmark::State& state) {
  bench::TempDataFolder data;
  engine::Player player(data.PlayerOptions());
  Scripts scripts;
  lua_State* L = scripts.env.State();
  std::vector<int> functions, tables, objects;
  for (const engine::lua::Table& table : scripts.tables) {
    table.Push(L);
    lua_getfield(L, -1, "Update");
    functions.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
    lua_getfield(L, -1, "gameObject");
    objects.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
    tables.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
  }
  for (auto _ : state) {
    for (int i = 0; i < kBehaviours; ++i) {
      lua_pushcfunction(L, &RawTraceback);
      lua_rawgeti(L, LUA_REGISTRYINDEX, functions[i]);
      lua_rawgeti(L, LUA_REGISTRYINDEX, tables[i]);
      lua_rawgeti(L, LUA_REGISTRYINDEX, objects[i]);
      if (lua_pcall(L, 2, 0, -4) != LUA_OK) state.SkipWithError(lua_tostring(L, -1));
      lua_settop(L, 0);
    }
  }
  LuaBehaviourBase::DisposeAll();
}
BENCHMARK(BM_RawCalls)->Unit(benchmark::kMicrosecond)->Repetitions(9);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatio(argc, argv, "behaviours_vs_raw", "BM_BehaviourUpdates/repeats:9", "BM_RawCalls/repeats:9");
}
