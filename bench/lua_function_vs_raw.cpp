// 1,000 calls per frame of a behaviour's script function with its table and one argument: through
// the binder's typed function, against a raw loop doing what the binder must do anyway (lua_rawgeti
// of function and table, a traceback handler, lua_pcall).
// Fair: the same function, table and state, one thread. Goal: at most 1.3x the raw loop.
#include <lua.hpp>

#include "engine/lua/Lua.h"
#include "support/Ratio.h"

namespace {

constexpr int kCallsPerFrame = 1000;
constexpr const char* kScript = R"(
  Behaviour = { ticks = 0 }
  function Behaviour.Update(self, frame) self.ticks = self.ticks + frame end
)";

int RawTraceback(lua_State* L) {
  luaL_traceback(L, L, lua_tostring(L, 1), 1);
  return 1;
}

void BM_RawPcall(benchmark::State& state) {
  engine::lua::LuaEnv env;
  env.DoString(kScript);
  lua_State* L = env.State();
  lua_getglobal(L, "Behaviour");
  lua_getfield(L, -1, "Update");
  const int function = luaL_ref(L, LUA_REGISTRYINDEX);
  const int table = luaL_ref(L, LUA_REGISTRYINDEX);
  for (auto _ : state) {
    for (int i = 0; i < kCallsPerFrame; ++i) {
      lua_pushcfunction(L, &RawTraceback);
      lua_rawgeti(L, LUA_REGISTRYINDEX, function);
      lua_rawgeti(L, LUA_REGISTRYINDEX, table);
      lua_pushinteger(L, i);
      if (lua_pcall(L, 2, 0, -4) != LUA_OK) state.SkipWithError(lua_tostring(L, -1));
      lua_settop(L, 0);
    }
  }
}
BENCHMARK(BM_RawPcall)->Unit(benchmark::kMicrosecond)->Repetitions(9);

void BM_BinderFunction(benchmark::State& state) {
  engine::lua::LuaEnv env;
  env.DoString(kScript);
  const auto self = env.Get<engine::lua::Table>("Behaviour");
  const auto update = self.GetFunction<void(const engine::lua::Table&, int)>("Update");
  for (auto _ : state)
    for (int i = 0; i < kCallsPerFrame; ++i) update(self, i);
}
BENCHMARK(BM_BinderFunction)->Unit(benchmark::kMicrosecond)->Repetitions(9);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatio(argc, argv, "lua_function_vs_raw", "BM_BinderFunction/repeats:9", "BM_RawPcall/repeats:9");
}
