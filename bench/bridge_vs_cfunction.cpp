// LuaTransform.SetPos(t, x, y, z) called 1,000,000 times from a Lua loop through the binder, against
// its peer: a hand-written lua_CFunction making the same checks (the first argument a userdata of the
// Transform class whose Ref is alive, then three numbers) and the same set. Both set the same
// transform and are checked to leave it at the same place first. Goal: at most 1.3x the peer.
#include <lua.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Transform.h"
#include "engine/lua/Lua.h"
#include "framework/entry/Exports.h"
#include "support/Ratio.h"
#include "support/TempDataFolder.h"

namespace {

int RawSetPos(lua_State* L) {
  const engine::lua::detail::Box* box = engine::lua::detail::BoxAt(L, 1);
  if (!box || box->cls->type != &typeid(engine::Transform)) return luaL_typeerror(L, 1, "Transform");
  engine::Object* object = engine::lua::detail::LiveObject(*box);
  if (!object) return luaL_error(L, "bad argument #1 (the Transform is destroyed)");
  const float x = static_cast<float>(luaL_checknumber(L, 2));
  const float y = static_cast<float>(luaL_checknumber(L, 3));
  const float z = static_cast<float>(luaL_checknumber(L, 4));
  static_cast<engine::Transform*>(object)->SetPosition(engine::Vector3(x, y, z));
  return 0;
}

// The client's exports, a transform at hand to the scripts, and a loop of a million calls.
class World {
 public:
  World() : m_player(engine::PlayerOptions{m_folder.path()}) {
    RegisterAllExports(m_env);
    lua_register(m_env.State(), "RawSetPos", &RawSetPos);
    m_env.Set("target", engine::GameObject::Create("target")->transform());
  }

  engine::lua::Function<void()> Loop(const std::string& call) {
    return m_env
        .DoString("local set, t = " + call +
                  ", target return function() for i = 1, 1000000 do set(t, i, 2.5, -i) end end")
        .at(0)
        .As<engine::lua::Function<void()>>();
  }
  engine::Vector3 Position() { return engine::GameObject::Find("target")->transform()->position(); }

 private:
  bench::TempDataFolder m_folder{"bridge-bench"};
  engine::Player m_player;
  engine::lua::LuaEnv m_env;
};

void BM_RawCFunction(benchmark::State& state) {
  World world;
  const auto loop = world.Loop("RawSetPos");
  for (auto _ : state) loop();
}
BENCHMARK(BM_RawCFunction)->Unit(benchmark::kMillisecond)->Repetitions(7);

void BM_BridgeSetPos(benchmark::State& state) {
  World world;
  const auto loop = world.Loop("LuaTransform.SetPos");
  for (auto _ : state) loop();
}
BENCHMARK(BM_BridgeSetPos)->Unit(benchmark::kMillisecond)->Repetitions(7);

// Both loops leave the transform where the last call put it.
bool Agree() {
  World world;
  world.Loop("RawSetPos")();
  const engine::Vector3 raw = world.Position();
  world.Loop("LuaTransform.SetPos")();
  const engine::Vector3 bridge = world.Position();
  const bool agree = raw == bridge && raw == engine::Vector3(1000000, 2.5f, -1000000);
  if (!agree) std::fprintf(stderr, "bridge_vs_cfunction: the two calls disagree\n");
  return agree;
}

}  // namespace

int main(int argc, char** argv) {
  if (!Agree()) return EXIT_FAILURE;
  return bench::RunWithRatio(argc, argv, "bridge_vs_cfunction", "BM_BridgeSetPos/repeats:7",
                             "BM_RawCFunction/repeats:7");
}
