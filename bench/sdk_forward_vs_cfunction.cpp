// 100,000 calls from a Lua loop of QSDKManager's SendRoleInfo (15 short strings and the int userMoney)
// on the instance fetched into a local before the loop, forwarded to an SDK that does nothing: through
// the binder's exported method, against its peer, a hand-written lua_CFunction method of the same class
// that checks the same userdata class, reads the same 15 strings and the int into the same types and
// makes the same call. The two are checked to agree first: one call each hands a recording SDK the same
// arguments. Goal: at most 1.5x the hand-written method.
#include <lua.hpp>

#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/lua/Lua.h"
#include "framework/entry/Exports.h"
#include "framework/platform/QSDK.h"
#include "framework/platform/QSDKManager.h"
#include "support/Ratio.h"

namespace {

constexpr int kStrings = 15;

// Reads the arguments and calls; only reached once every argument was checked, so nothing here raises
// a Lua error over a live C++ object.
void ForwardRoleInfo(lua_State* L, QSDKManager& manager, int userMoney) {
  std::string s[kStrings + 1];
  for (int i = 2; i <= 17; ++i) {
    if (i == 8) continue;
    std::size_t length = 0;
    const char* text = lua_tolstring(L, i, &length);
    s[i < 8 ? i - 2 : i - 3].assign(text, length);
  }
  manager.SendRoleInfo(s[0], s[1], s[2], s[3], s[4], s[5], userMoney, s[6], s[7], s[8], s[9], s[10], s[11], s[12],
                       s[13], s[14]);
}

int RawSendRoleInfo(lua_State* L) {
  const engine::lua::detail::Box* box = engine::lua::detail::BoxAt(L, 1);
  if (!box || box->cls->type != &typeid(QSDKManager) || box->kind > engine::lua::detail::BoxKind::Pointer)
    return luaL_error(L, "QSDKManager expected");
  for (int i = 2; i <= 17; ++i)
    if (i != 8 && lua_type(L, i) != LUA_TSTRING && lua_type(L, i) != LUA_TNUMBER)
      return luaL_error(L, "bad argument #%d (string expected)", i);
  int isInteger = 0;
  const lua_Integer money = lua_tointegerx(L, 8, &isInteger);
  if (!isInteger || money < std::numeric_limits<int>::min() || money > std::numeric_limits<int>::max())
    return luaL_error(L, "bad argument #8 (int expected)");
  ForwardRoleInfo(L, *static_cast<QSDKManager*>(box->object), static_cast<int>(money));
  return 0;
}

struct NullSdk : QSDK {
  void SendRoleInfo(const std::string&, const std::string&, const std::string&, const std::string&, const std::string&,
                    int, const std::string&, const std::string&, const std::string&, const std::string&,
                    const std::string&, const std::string&, const std::string&, const std::string&, const std::string&,
                    const std::string&) override {}
};

struct RecordingSdk : QSDK {
  std::vector<std::vector<std::string>> calls;
  void SendRoleInfo(const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                    const std::string& e, int money, const std::string& f, const std::string& g, const std::string& h,
                    const std::string& i, const std::string& j, const std::string& k, const std::string& l,
                    const std::string& m, const std::string& n, const std::string& o) override {
    calls.push_back({a, b, c, d, e, std::to_string(money), f, g, h, i, j, k, l, m, n, o});
  }
};

// The environment with every export and the peer beside the binder's method; the manager forwards to
// `sdk`.
std::unique_ptr<engine::lua::LuaEnv> Environment(std::shared_ptr<QSDK> sdk) {
  auto env = std::make_unique<engine::lua::LuaEnv>();
  RegisterAllExports(*env);
  lua_State* L = env->State();
  lua_pushcfunction(L, &RawSendRoleInfo);
  engine::lua::detail::AddMember(L, engine::lua::detail::ClassOf<QSDKManager>(L), engine::lua::detail::Member::Method,
                                 "RawSendRoleInfo");
  QSDKManager::Instance().SetSDK(std::move(sdk));
  return env;
}

constexpr const char* kArguments =
    "'extra', 'acc10001', 'role2002', 'Hero', '42', '3', i, '7', 'Zone 7', '1700000000', '1700000500', 'g12', "
    "'Guild', '5', 'fight99', 'Leader'";

engine::lua::Function<void()> Loop(engine::lua::LuaEnv& env, const char* method) {
  return env
      .DoString(std::string("local m = QSDKManager.Instance return function() for i = 1, 100000 do m:") + method + "(" +
                kArguments + ") end end")
      .at(0)
      .As<engine::lua::Function<void()>>();
}

bool Agree() {
  auto sdk = std::make_shared<RecordingSdk>();
  auto env = Environment(sdk);
  env->DoString(std::string("local m = QSDKManager.Instance local i = 123 m:SendRoleInfo(") + kArguments +
                ") m:RawSendRoleInfo(" + kArguments + ")");
  return sdk->calls.size() == 2 && sdk->calls[0] == sdk->calls[1];
}

void BM_RawCFunction(benchmark::State& state) {
  auto env = Environment(std::make_shared<NullSdk>());
  const auto loop = Loop(*env, "RawSendRoleInfo");
  for (auto _ : state) loop();
}
BENCHMARK(BM_RawCFunction)->Unit(benchmark::kMillisecond)->Repetitions(9);

void BM_ExportedMethod(benchmark::State& state) {
  auto env = Environment(std::make_shared<NullSdk>());
  const auto loop = Loop(*env, "SendRoleInfo");
  for (auto _ : state) loop();
}
BENCHMARK(BM_ExportedMethod)->Unit(benchmark::kMillisecond)->Repetitions(9);

}  // namespace

int main(int argc, char** argv) {
  if (!Agree()) {
    std::fprintf(stderr, "sdk_forward_vs_cfunction: the exported method and the peer hand the SDK different calls\n");
    return 1;
  }
  return bench::RunWithRatio(argc, argv, "sdk_forward_vs_cfunction", "BM_ExportedMethod/repeats:9",
                             "BM_RawCFunction/repeats:9");
}
