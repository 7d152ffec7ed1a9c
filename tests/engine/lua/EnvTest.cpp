// The environment: chunks, modules and searchers, disposal and the references it leaves dead, and
// the maintenance tick.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "LuaTestSupport.h"
#include "engine/core/Time.h"
#include "engine/lua/Lua.h"
#include "support/PlayerFixture.h"

namespace engine::lua {
namespace {

using test::LuaTest;

class EnvTest : public LuaTest {};

TEST_F(EnvTest, ChunksReturnEveryResultAndSeeTheirEnvironment) {
  // The nil in third place counts as a result, so the size is four rather than two or three.
  const auto results = Balanced([&] { return env().DoString("return 1, 'two', nil, {}", "chunk"); });
  ASSERT_EQ(results.size(), 4u);
  EXPECT_EQ(results[0].As<int>(), 1);
  EXPECT_EQ(results[1].As<std::string>(), "two");
  EXPECT_EQ(results[2].Type(), ValueType::Nil);
  EXPECT_EQ(results[3].Type(), ValueType::Table);
  EXPECT_TRUE(results[3].Is<Table>());
  EXPECT_FALSE(results[1].Is<Table>());

  // The table serves as the chunk's globals: x is read as 41, written back as 42, and the real
  // globals stay untouched.
  const Table sandbox = env().NewTable();
  sandbox.Set("x", 41);
  EXPECT_EQ(Balanced([&] { return env().DoString("x = x + 1 return x", "sandboxed", sandbox); })[0].As<int>(), 42);
  EXPECT_EQ(sandbox.Get<int>("x"), 42);
  EXPECT_TRUE(env().Get<Value>("x").Type() == ValueType::Nil) << "the sandbox's global leaked into _G";
}

TEST_F(EnvTest, CompileAndRuntimeErrorsNameTheChunkAndCarryATraceback) {
  // Lua shows a chunk name without a leading '@' as [string "name"], and one with '@' as a bare
  // file name. Both forms are checked in this test.
  const std::string syntax = ErrorOf("return +");
  EXPECT_NE(syntax.find("[string \"chunk\"]:1:"), std::string::npos) << syntax;

  const std::string runtime = Balanced([&] {
    try {
      env().DoString("local function inner() error('boom') end\nlocal function outer() inner() end\nouter()",
                     "@scripts/Battle");
    } catch (const LuaError& error) {
      return std::string(error.what());
    }
    // Without an error the lambda yields an empty string, and the searches below then fail.
    return std::string();
  });
  EXPECT_NE(runtime.find("scripts/Battle:1: boom"), std::string::npos) << runtime;
  EXPECT_NE(runtime.find("stack traceback:"), std::string::npos) << runtime;
  EXPECT_NE(runtime.find("in local 'outer'"), std::string::npos) << runtime;
}

TEST_F(EnvTest, TableWritesHonourTheMetatableAndReportItsErrors) {
  // The returned table stays empty: its __newindex sends each write to the global seen, so hp is
  // looked for there. A raw write would bypass the handler and leave seen empty.
  const Table logged =
      Eval<Table>("seen = {} return setmetatable({}, { __newindex = function(t, k, v) seen[k] = v end })");
  Balanced([&] { logged.Set("hp", 12); });
  EXPECT_EQ(env().Get<int>("seen.hp"), 12);
  const Table locked = Eval<Table>("return setmetatable({}, { __newindex = function() error('read-only table') end })");
  try {
    Balanced([&] { locked.Set(1, true); });
    FAIL() << "no error";
  } catch (const LuaError& error) {
    EXPECT_NE(std::string(error.what()).find("read-only table"), std::string::npos) << error.what();
  }
  // The null pointer stands for a nil key, and Lua does not allow an assignment under nil.
  EXPECT_THROW(Balanced([&] { logged.Set(static_cast<const char*>(nullptr), 1); }), LuaError) << "a nil key";
}

TEST_F(EnvTest, PrecompiledChunksAreRefusedEverywhere) {
  Run("bytecode = string.dump(function() return 1 end)");
  // load reports failure by returning nil and a message instead of raising an error, so both
  // results are read. The second call asks for binary mode outright and is refused all the same.
  for (const char* code : {"return load(bytecode)", "return load(bytecode, 'x', 'b')"}) {
    SCOPED_TRACE(code);
    const auto results = Balanced([&] { return env().DoString(code); });
    EXPECT_EQ(results.at(0).Type(), ValueType::Nil);
    EXPECT_NE(results.at(1).As<std::string>().find("attempt to load a binary chunk"), std::string::npos);
  }
  EXPECT_NE(ErrorOf("return load(bytecode)()").find("attempt to call a nil value"), std::string::npos);
  // The host's own entry point must refuse the same bytes. They travel in a std::string, which
  // keeps zero bytes that a C string would end at.
  const std::string bytecode = env().Get<std::string>("bytecode");
  EXPECT_THROW(Balanced([&] { env().DoString(bytecode); }), LuaError);
}

int g_opened = 0;
// Leaves one table on the stack as the module's value. Its opened field records which opening
// built it, so a second opening would show up as 2.
int OpenCounter(lua_State* L) {
  ++g_opened;
  lua_createtable(L, 0, 1);
  lua_pushinteger(L, g_opened);
  lua_setfield(L, -2, "opened");
  return 1;
}

TEST_F(EnvTest, NativeModulesOpenAtTheirFirstRequireOnly) {
  // The counter is shared with another test that opens the same module, so it starts again from
  // zero here.
  g_opened = 0;
  env().RegisterNativeModule("counter", &OpenCounter);
  EXPECT_EQ(g_opened, 0);
  EXPECT_EQ(Eval<int>("return require('counter').opened"), 1);
  EXPECT_EQ(Eval<int>("return require('counter').opened"), 1);
  EXPECT_EQ(g_opened, 1);
  // require keeps the module's value in package.loaded and answers later calls from there, which
  // is why the opener runs once.
  EXPECT_TRUE(Eval<bool>("return require('counter') == package.loaded.counter"));
}

TEST_F(EnvTest, TheHostSearcherServesModulesAndLetsOthersTryTheRest) {
  std::vector<std::string> asked;
  // The searcher has three answers: source text to serve the module, nullopt to pass the name on,
  // and an exception to fail the require. Each name is recorded before the decision, so asked
  // shows which requires got this far.
  env().AddSearcher([&](std::string_view name) -> std::optional<std::string> {
    asked.emplace_back(name);
    // Lua passes the module's name to its chunk as the first argument, so '...' gives
    // "Battle.SkillManager" here.
    if (name == "Battle.SkillManager") return std::string("return { name = ..., kind = 'skills' }");
    if (name == "Broken") return std::string("return {");
    if (name == "Failing") throw std::runtime_error("bundle lua/failing cannot be opened");
    return std::nullopt;
  });
  env().RegisterNativeModule("native", &OpenCounter);

  EXPECT_EQ(Eval<std::string>("return require('Battle.SkillManager').kind"), "skills");
  EXPECT_EQ(Eval<std::string>("return require('Battle.SkillManager').name"), "Battle.SkillManager");
  EXPECT_TRUE(Eval<bool>("return require('string') == string")) << "the standard searchers still answer";
  Run("require 'native'");
  // Two requires of Battle.SkillManager leave a single entry because the second is answered from
  // package.loaded. string and native are resolved without asking the host.
  EXPECT_EQ(asked, (std::vector<std::string>{"Battle.SkillManager"}))
      << "a module is searched once, and native modules come before the host";

  const std::string missing = ErrorOf("require 'emmy_core'");
  EXPECT_NE(missing.find("module 'emmy_core' not found"), std::string::npos) << missing;
  EXPECT_NE(missing.find("no module 'emmy_core' in the host's modules"), std::string::npos) << missing;
  // This source is served but does not compile, which is reported as a loading error and not as a
  // missing module.
  EXPECT_NE(ErrorOf("require 'Broken'").find("error loading module 'Broken' from the host"), std::string::npos);
  const std::string failing = ErrorOf("require 'Failing'");
  EXPECT_NE(failing.find("bundle lua/failing cannot be opened"), std::string::npos) << failing;
}

TEST_F(EnvTest, ModuleErrorsReportTheModuleAsTheirSource) {
  env().AddSearcher([](std::string_view name) -> std::optional<std::string> {
    if (name == "Thrower") return std::string("\nerror('bad config')");
    return std::nullopt;
  });
  const std::string error = ErrorOf("require 'Thrower'");
  EXPECT_NE(error.find("Thrower:2: bad config"), std::string::npos) << error;
}

TEST_F(EnvTest, DisposedReferencesDoNothingAndLogOnce) {
  // Update returns 7, so the 0 that a dead reference gives later cannot be mistaken for a real
  // result.
  Run("Game = { calls = 0 } function Game.Update() Game.calls = Game.calls + 1 return 7 end");
  const auto update = env().GetFunction<int()>("Game.Update");
  const auto game = env().Get<Table>("Game");
  const Value value = env().Get<Value>("Game");
  ASSERT_EQ(update(), 7);

  env().Dispose();
  EXPECT_TRUE(env().IsDisposed());
  EXPECT_FALSE(update.IsAlive());
  // A call through a dead reference returns a default value instead of throwing. It is made twice
  // so that the count below can show that only the first was logged.
  EXPECT_EQ(update(), 0);
  EXPECT_EQ(update(), 0);
  EXPECT_EQ(log().Count(LogType::Error, "'Game.Update' ignored: its Lua environment was disposed"), 1u);
  EXPECT_EQ(game.Get<int>("calls"), 0);
  game.Set("calls", 5);
  EXPECT_EQ(value.Type(), ValueType::Nil);
  // Running new code on a disposed environment is an error, unlike using the references it left
  // behind. A second Dispose, below, must pass without effect.
  EXPECT_THROW(env().DoString("return 1"), LuaError);
  env().Dispose();
}

TEST_F(EnvTest, ScriptFinalizersRunAtDisposalWithoutReachingTheClosedState) {
  int calls = 0;
  env().ExportFunction("Host.Count", [&calls] { ++calls; });
  Run("Keep = setmetatable({}, { __gc = function() Host.Count() end })");
  // Disposal runs the pending __gc functions, and this one still calls into the host. It has to
  // happen inside the test body because calls, captured by reference, is gone by TearDown.
  env().Dispose();
  EXPECT_EQ(calls, 1);
}

// A host object shared with the scripts; counts its live instances.
struct Shared {
  // No test resets this count, so each one has to end with no instance left; otherwise the next
  // check for exactly one fails.
  static inline int alive = 0;
  Shared() { ++alive; }
  // Copies count too, so an extra copy made on the way into Lua would show.
  Shared(const Shared&) { ++alive; }
  ~Shared() { --alive; }
  int id = 3;
};

class TickTest : public test::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    m_env = std::make_unique<LuaEnv>();
    m_env->Class<Shared>("Shared").SharedConstructor<>().Property("id", &Shared::id);
  }
  void TearDown() override {
    m_env.reset();
    PlayerFixture::TearDown();
  }
  LuaEnv& env() { return *m_env; }

  // A Shared the scripts made and dropped, collected by Lua but not yet released.
  void DropOne() {
    env().DoString("local s = Shared() s = nil collectgarbage() collectgarbage()");
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(Shared::alive, 1) << "released before the tick";
  }

 private:
  std::unique_ptr<LuaEnv> m_env;
};

TEST_F(TickTest, HostObjectsTheScriptsDroppedAreReleasedAtTheTick) {
  // Tick works only when game time has passed since the last one, so a frame must run first.
  player().RunFrame(0.02f);
  DropOne();
  EXPECT_TRUE(env().Tick());
  EXPECT_EQ(Shared::alive, 0);
  EXPECT_FALSE(env().Tick()) << "no game time passed since the last tick";
}

TEST_F(TickTest, NoTickRunsWhileTheTimeScaleIsZero) {
  player().RunFrame(0.02f);
  // Uses up the time that has passed so far, so that the frames below add nothing but frozen time.
  ASSERT_TRUE(env().Tick());
  Time::SetTimeScale(0.0f);
  DropOne();
  // At scale zero a frame of 0.02 seconds adds 0.02 * 0 = 0 game time, so the dropped object stays
  // alive through all three.
  for (int frame = 0; frame < 3; ++frame) {
    player().RunFrame(0.02f);
    EXPECT_FALSE(env().Tick()) << "frame " << frame;
  }
  EXPECT_EQ(Shared::alive, 1);
  // Restoring the scale lets the next frame advance game time again, and it keeps the static
  // setting from leaking into other tests.
  Time::SetTimeScale(1.0f);
  player().RunFrame(0.02f);
  EXPECT_TRUE(env().Tick());
  EXPECT_EQ(Shared::alive, 0);
}

TEST_F(TickTest, DisposalReleasesWhatTheScriptsStillHeld) {
  // The global keeps the object reachable, so neither a collection nor a tick would release it;
  // disposal alone must.
  env().DoString("held = Shared()");
  ASSERT_EQ(Shared::alive, 1);
  env().Dispose();
  EXPECT_EQ(Shared::alive, 0);
}

// How many registry slots hold the global `name`'s value.
int RegistrySlotsHolding(lua_State* L, const char* name) {
  int count = 0;
  // The global's value stays at the bottom while the walk runs above it, starting from a nil key.
  lua_getglobal(L, name);
  lua_pushnil(L);
  while (lua_next(L, LUA_REGISTRYINDEX)) {
    // With the value at -1 and its key at -2, the global is at -3. Raw equality keeps metamethods
    // out of the count.
    if (lua_rawequal(L, -1, -3)) ++count;
    // Only the value is popped, as lua_next needs the key to find the next entry. After the last
    // entry it pops the key itself, which leaves just the global to remove.
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return count;
}

TEST_F(EnvTest, AReferenceDroppedOnAnotherThreadKeepsItsSlotUntilTheTick) {
  Run("Callback = function() end");
  auto callback = std::make_unique<Function<void()>>(env().GetFunction<void()>("Callback"));
  ASSERT_EQ(RegistrySlotsHolding(L(), "Callback"), 1);
  // The join guarantees that the destructor has finished on the worker before the slots are
  // counted. A Lua state may not be used from two threads at once, so the release has to wait for
  // ReleaseUnreferenced.
  std::thread([&callback] { callback.reset(); }).join();
  EXPECT_EQ(RegistrySlotsHolding(L(), "Callback"), 1) << "the worker must not touch the state";
  env().ReleaseUnreferenced();
  EXPECT_EQ(RegistrySlotsHolding(L(), "Callback"), 0);

  callback = std::make_unique<Function<void()>>(env().GetFunction<void()>("Callback"));
  callback.reset();
  EXPECT_EQ(RegistrySlotsHolding(L(), "Callback"), 0) << "on the main thread the slot is freed at once";
}

}  // namespace
}  // namespace engine::lua
