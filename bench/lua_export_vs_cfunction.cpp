// An exported static function with three numbers in and three out, called 1,000 times from a Lua
// loop: through the binder's trampoline, against a hand-written lua_CFunction doing the same work.
// Fair: the same Lua loop and state, the same arithmetic, one thread.
// Goal: at most 1.5x the hand-written function.
#include <lua.hpp>

#include <string>
#include <tuple>

#include "engine/lua/Lua.h"
#include "support/Ratio.h"

namespace {

struct Bridge {
  static std::tuple<double, double, double> Work(double x, double y, double z) { return {x + y, y * z, z - x}; }
};

int RawWork(lua_State* L) {
  const double x = luaL_checknumber(L, 1), y = luaL_checknumber(L, 2), z = luaL_checknumber(L, 3);
  lua_pushnumber(L, x + y);
  lua_pushnumber(L, y * z);
  lua_pushnumber(L, z - x);
  return 3;
}

// A loop of 1,000 calls of `path`, as a function to run once per iteration.
engine::lua::Function<void()> Loop(engine::lua::LuaEnv& env, const std::string& path) {
  return env
      .DoString("local work = " + path +
                " return function()"
                "  local a, b, c = 0, 0, 0"
                "  for i = 1, 1000 do a, b, c = work(i, 2.5, c) end"
                "  return a + b"
                " end")
      .at(0)
      .As<engine::lua::Function<void()>>();
}

void BM_RawCFunction(benchmark::State& state) {
  engine::lua::LuaEnv env;
  lua_register(env.State(), "RawWork", &RawWork);
  const auto loop = Loop(env, "RawWork");
  for (auto _ : state) loop();
}
BENCHMARK(BM_RawCFunction)->Unit(benchmark::kMicrosecond)->Repetitions(9);

void BM_ExportedStatic(benchmark::State& state) {
  engine::lua::LuaEnv env;
  env.Class<Bridge>("LuaCallBridge").Static("Work", &Bridge::Work);
  const auto loop = Loop(env, "LuaCallBridge.Work");
  for (auto _ : state) loop();
}
BENCHMARK(BM_ExportedStatic)->Unit(benchmark::kMicrosecond)->Repetitions(9);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatio(argc, argv, "lua_export_vs_cfunction", "BM_ExportedStatic/repeats:9",
                             "BM_RawCFunction/repeats:9");
}
