// Ours: a frame of 5,000 script-bound behaviours whose modules have Update and LateUpdate, each doing
// table work (fields read and written, a small table made and dropped, so the collector has garbage to
// take), dispatched by the Player's Update and LateUpdate passes with the collector running as it
// does in the client. Peer: a raw Lua C API loop over the same 5,000 module tables, calling the same
// Update functions and then the same LateUpdate functions with the same two arguments (table and
// object) through registry references and a traceback handler, in the same Lua state with the same
// collector. Fair: the same functions, tables, calls and garbage, one thread; ours also walks its
// behaviours and skips the ones without a callback. Both are checked to make the same 10,000 calls a
// frame first. Goal: at most 1.3x the peer's time.
#include <lua.hpp>

#include <cstdio>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/lua/Lua.h"
#include "framework/scripting/LuaBehaviourBase.h"
#include "support/Ratio.h"
#include "support/TempDataFolder.h"

namespace {

constexpr int kBehaviours = 5000;
constexpr const char* kFactory = R"(
  calls = 0
  return function(i)
    local module = { x = i, y = 0, history = { 0, 0, 0, 0 }, ticks = 0 }
    function module.Update(self, gameObject)
      local step = { dx = 1, dy = self.x % 3 }
      self.x = self.x + step.dx
      self.y = self.y + step.dy
      calls = calls + 1
    end
    function module.LateUpdate(self, gameObject)
      self.ticks = self.ticks + 1
      self.history[self.ticks % 4 + 1] = self.x + self.y
      calls = calls + 1
    end
    return module
  end
)";

struct Scripts {
  engine::lua::LuaEnv env;
  std::vector<engine::lua::Table> tables;

  Scripts() {
    auto factory = env.DoString(kFactory).at(0).As<engine::lua::Function<engine::lua::Table(int)>>();
    for (int i = 0; i < kBehaviours; ++i) {
      engine::GameObject* object = engine::GameObject::Create("scripted", nullptr, false);
      auto* behaviour = object->AddComponent<LuaBehaviourBase>();
      behaviour->SetModule(factory(i));
      object->SetActive(true);
      tables.push_back(behaviour->GetModule());
    }
  }
  long Calls() { return env.Get<long>("calls"); }
};

int RawTraceback(lua_State* L) {
  luaL_traceback(L, L, lua_tostring(L, 1), 1);
  return 1;
}

class RawLoop {
 public:
  explicit RawLoop(Scripts& scripts) : L(scripts.env.State()) {
    for (const engine::lua::Table& table : scripts.tables) {
      table.Push(L);
      lua_getfield(L, -1, "Update");
      m_updates.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
      lua_getfield(L, -1, "LateUpdate");
      m_lateUpdates.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
      lua_getfield(L, -1, "gameObject");
      m_objects.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
      m_tables.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
    }
  }
  bool Frame() { return Pass(m_updates) && Pass(m_lateUpdates); }

 private:
  bool Pass(const std::vector<int>& functions) {
    for (std::size_t i = 0; i < functions.size(); ++i) {
      lua_pushcfunction(L, &RawTraceback);
      lua_rawgeti(L, LUA_REGISTRYINDEX, functions[i]);
      lua_rawgeti(L, LUA_REGISTRYINDEX, m_tables[i]);
      lua_rawgeti(L, LUA_REGISTRYINDEX, m_objects[i]);
      const bool ok = lua_pcall(L, 2, 0, -4) == LUA_OK;
      lua_settop(L, 0);
      if (!ok) return false;
    }
    return true;
  }

  lua_State* L;
  std::vector<int> m_updates, m_lateUpdates, m_objects, m_tables;
};

void BM_BehaviourFrame(benchmark::State& state) {
  bench::TempDataFolder data;
  engine::Player player(data.PlayerOptions());
  Scripts scripts;
  player.RunFrame(0.016f);
  const long before = scripts.Calls();
  player.RunFrame(0.016f);
  if (scripts.Calls() - before != 2 * kBehaviours) state.SkipWithError("a frame did not call every function once");
  for (auto _ : state) player.RunFrame(0.016f);
  LuaBehaviourBase::DisposeAll();
}
BENCHMARK(BM_BehaviourFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9);

void BM_RawLoop(benchmark::State& state) {
  bench::TempDataFolder data;
  engine::Player player(data.PlayerOptions());
  Scripts scripts;
  RawLoop loop(scripts);
  const long before = scripts.Calls();
  if (!loop.Frame() || scripts.Calls() - before != 2 * kBehaviours)
    state.SkipWithError("the loop did not call every function once");
  for (auto _ : state)
    if (!loop.Frame()) state.SkipWithError("a call failed");
  LuaBehaviourBase::DisposeAll();
}
BENCHMARK(BM_RawLoop)->Unit(benchmark::kMicrosecond)->Repetitions(9);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatio(argc, argv, "lua_behaviours_frame", "BM_BehaviourFrame/repeats:9", "BM_RawLoop/repeats:9");
}
