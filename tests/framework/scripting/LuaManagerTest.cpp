/*
 * Exercises the host of the Lua environment: how it maps module names to bundle paths, loads
 * modules through its own searcher, hands out singletons and functions, ticks and shuts down. The
 * fixture packs a few modules and starts the bundle and load managers, but leaves Init to the
 * test, so that the packaged map, the platform or the download folder can be changed first. Init
 * builds the map from the packaged list or a folder scan, then lays downloaded modules over it.
 * The tests share the one LuaManager instance, which is created on demand and has no environment
 * until Init. An environment shut down by a running script lives on until the main thread queue is
 * drained.
 */
#include "framework/scripting/LuaManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"
#include "engine/lua/Lua.h"
#include "framework/resources/AssetBundleManager.h"
#include "framework/resources/LoadManager.h"
#include "framework/resources/ResourceManager.h"
#include "support/NestedJson.h"
#include "support/PackedContent.h"
#include "support/PlayerFixture.h"

namespace {

namespace lua = engine::lua;
using ModuleMap = std::map<std::string, std::string>;

// Packaged modules: game (a plain table), skillmanager (child hides config), empty (returns nothing),
// counter (a singleton with Instance and a method), broken (throws while loading).
class LuaManagerTest : public test::PlayerFixture {
 protected:
  // Goes through the virtual Platform(), so a derived fixture switches the platform by overriding
  // that one method.
  nlohmann::json PlayerSettings() const override { return {{"platform", Platform()}}; }
  virtual const char* Platform() const { return "LinuxPlayer"; }

  // Stops short of Host().Init(). The module map is built there, so a test that changes the
  // packaged list or the download folder has to do so between SetUp and Init.
  void SetUp() override {
    PlayerFixture::SetUp();
    m_source.Write("lua/parent/game.lua", "return { name = 'game', made = {} }");
    m_source.Write("lua/child/battle/skillmanager.lua", "return { from = 'child' }");
    m_source.Write("lua/config/skillmanager.lua", "return { from = 'config' }");
    m_source.Write("lua/parent/empty.lua", "local x = 1");
    // Instance() creates its table once and keeps it in a local. Add reads `count` through __index
    // the first time but writes it to self, so the sum builds up in the instance and Counter.count
    // stays 0.
    m_source.Write("lua/parent/counter.lua", R"(
      local Counter = { count = 0 }
      local instance
      function Counter.Instance() instance = instance or setmetatable({}, { __index = Counter }) return instance end
      function Counter:Add(n) self.count = self.count + n return self.count end
      function Counter.Twice(n) return n * 2 end
      return Counter)");
    m_source.Write("lua/parent/broken.lua", "error('broken on purpose')");
    // Assigns a global and returns what it reads back, which shows in which environment the file
    // ran.
    m_source.Write("lua/parent/setter.lua", "defined = 'here' return { defined = defined }");
    m_source.Describe({{"bundles", nlohmann::json::object()}, {"lua", "lua"}});
    m_packed = m_source.PackInto(dataPath());
    AssetBundleManager::Instance().Init(false);
    LoadManager::Instance().SetGlobalLoaderType(LoaderType::AssetBundle);
  }

  // Instance() makes a new host when there is none, so calling this after Destroy gives one whose
  // luaEnv is null. Use LuaManager::HasInstance() to ask without creating.
  static LuaManager& Host() { return LuaManager::Instance(); }
  static std::filesystem::path DownloadFolder() { return AssetBundleManager::Instance().assetBundleVersionPath; }
  // Dereferences luaEnv, so it needs a preceding Init.
  lua::LuaEnv& Env() { return *Host().luaEnv; }

  // Packs `text` as the module bundle at `bundlePath` ("lua/config/game") and puts it in the version
  // download folder, as a patch would.
  static void Download(const std::string& bundlePath, const std::string& text) {
    // Uses a second content source and a folder of its own, so the packaged content stays as SetUp
    // made it; just the one bundle is copied over.
    test::ContentSource update;
    test::TempFolder updateData("update-data");
    update.Write(bundlePath + ".lua", text);
    update.Describe({{"bundles", nlohmann::json::object()}, {"lua", "lua"}});
    const auto packed = update.PackInto(updateData.path());
    const bundlepack::PackedBundle* bundle = packed.Find(bundlePath);
    // A fatal failure returns from this helper alone, not from the test. Callers therefore wrap
    // the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_NE(bundle, nullptr);
    const std::filesystem::path file = DownloadFolder() / bundlePath;
    std::filesystem::create_directories(file.parent_path());
    // Without copy options, copy_file throws if the target exists, so a given path can be
    // downloaded only once per folder.
    std::filesystem::copy_file(bundle->file, file);
  }

  test::ContentSource m_source;
  bundlepack::PackResult m_packed;
};

// ---- The module map ------------------------------------------------------------------------------

TEST_F(LuaManagerTest, OnADeviceTheMapIsTheBuiltInLuaPathList) {
  // The scan would find nothing else, but an extra packaged file proves the scan is not used.
  dataFolder().Write("StreamingAssets/Android/AssetBundles/lua/parent/stray", "x");
  Host().Init();
  EXPECT_EQ(Host().luaFilePathDic, m_packed.luaModules);
  // Two packed files are called skillmanager; this pins the one under child as the winner over the
  // one under config.
  EXPECT_EQ(Host().luaFilePathDic.at("skillmanager"), "lua/child/battle/skillmanager");
}

TEST_F(LuaManagerTest, OnADeviceAMissingModuleMapStopsStartUp) {
  // Deleted after SetUp has packed the content and before Init reads it. Without the list a device
  // has no module map, so Init throws instead of starting with an empty one.
  std::filesystem::remove(dataPath() / "Resources" / "LuaPathList.txt");
  EXPECT_THROW(Host().Init(), std::runtime_error);
}

TEST_F(LuaManagerTest, OnADeviceAModuleMapThatIsNoJsonDocumentStopsStartUp) {
  // Both texts look harmless at the start and fail further in: one through very deep nesting, the
  // other through 1e999, which exceeds the largest double of about 1.8e308. Either has to end in
  // the same runtime_error that names the asset.
  for (const std::string& map : {R"({"game": )" + test::NestedArrays(100000) + "}",
                                 std::string(R"({"game": "lua/parent/game", "size": 1e999})")}) {
    SCOPED_TRACE(map.substr(0, 20));
    dataFolder().Write("Resources/LuaPathList.txt", map);
    try {
      Host().Init();
      ADD_FAILURE() << "started";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("\"LuaPathList\" is not JSON: "), std::string::npos) << e.what();
    }
    // The failed Init leaves a host behind. Dropping it lets the next text start with a new one.
    Host().Destroy();
  }
}

TEST_F(LuaManagerTest, TheMapsBundlePathsLoadTheModules) {
  Host().Init();
  const lua::Table game = Host().GetLuaModule("game");
  ASSERT_FALSE(game.IsNil());
  EXPECT_EQ(game.Get<std::string>("name"), "game");
  EXPECT_EQ(Host().GetLuaModule("skillmanager").Get<std::string>("from"), "child");
  // The pack contains no rapidjson file, so a result here can come only from a library registered
  // in the environment.
  EXPECT_EQ(Host().GetLuaModule("rapidjson").IsNil(), false) << "the native modules are registered";
}

TEST_F(LuaManagerTest, LoadingAModuleLeavesNoCachedLoaderAndTheBundleOpen) {
  Host().Init();
  Host().GetLuaModule("game");
  // loaderDict is keyed by bundle path, not by module name. The loader is released once the text
  // has been read, whereas the bundle itself remains loaded.
  EXPECT_EQ(ResourceManager::loaderDict.count("lua/parent/game"), 0u);
  EXPECT_TRUE(AssetBundleManager::Instance().bundleLoaded("lua/parent/game"));
}

// Runs on the same packed content but reports an editor platform, on which the map comes from
// scanning the packaged folder instead of the list.
class LuaManagerEditorTest : public LuaManagerTest {
 protected:
  const char* Platform() const override { return "WindowsEditor"; }
};

TEST_F(LuaManagerEditorTest, InTheDesktopEditorTheMapIsTheScanOfThePackagedFolder) {
  // The asset says otherwise: the scan must win.
  dataFolder().Write("Resources/LuaPathList.txt", R"({"game": "lua/parent/elsewhere"})");
  // Plain text and no real bundle: the scan goes by file names, and this module is not loaded
  // here.
  dataFolder().Write("StreamingAssets/Android/AssetBundles/lua/parent/extra", "return 1");
  Host().Init();
  // What the packer listed plus the extra file. `game` keeps its packaged path, although the asset
  // above points elsewhere.
  ModuleMap expected = m_packed.luaModules;
  expected["extra"] = "lua/parent/extra";
  EXPECT_EQ(Host().luaFilePathDic, expected);
  EXPECT_EQ(Host().GetLuaModule("game").Get<std::string>("name"), "game");
}

TEST_F(LuaManagerTest, DownloadedModulesOverlayThePackagedMap) {
  struct Case {
    std::vector<const char*> downloaded;  // bundle files in the version download folder
    const char* module;
    const char* expected;
  };
  // A download replaces the packaged path whatever folder either lies in: lua/config/game beats
  // the packaged lua/parent/game, and parent/battle beats child/battle. A name the package lacks
  // is added. The last two rows download one name twice, and there child wins over parent and
  // config wins over parent, even from a subfolder.
  const Case cases[] = {
      {{"lua/config/game"}, "game", "lua/config/game"},
      {{"lua/parent/fresh"}, "fresh", "lua/parent/fresh"},
      {{"lua/parent/battle/skillmanager"}, "skillmanager", "lua/parent/battle/skillmanager"},
      {{"lua/child/counter", "lua/parent/counter"}, "counter", "lua/child/counter"},
      {{"lua/config/x/empty", "lua/parent/empty"}, "empty", "lua/config/x/empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // Clears the previous case's files, which would otherwise still take part in the overlay.
    std::filesystem::remove_all(DownloadFolder() / "lua");
    for (const char* relative : c.downloaded) {
      const std::filesystem::path file = DownloadFolder() / relative;
      std::filesystem::create_directories(file.parent_path());
      // Any text will do, as these modules are mapped but not loaded. The temporary stream closes
      // at the end of the statement, so the file is complete before Init looks for it.
      std::ofstream(file) << "bundle";
    }
    // Asks HasInstance first because Host() would create a host just to destroy it. The Init that
    // follows then builds the map from nothing.
    if (LuaManager::HasInstance()) Host().Destroy();
    Host().Init();
    EXPECT_EQ(Host().luaFilePathDic.at(c.module), c.expected);
    // Compares two truths: `game` has its packaged path exactly when the case is not about `game`.
    // Only the first row moves it, so an overlay must leave other modules alone.
    EXPECT_EQ(Host().luaFilePathDic.at("game") == "lua/parent/game", std::string(c.module) != "game");
  }
}

TEST_F(LuaManagerTest, ADownloadedModuleLoadsFromTheDownloadFolder) {
  // Placed before Init, where the download folder is overlaid; a later download would need
  // PatchSearchPath.
  ASSERT_NO_FATAL_FAILURE(Download("lua/config/game", "return { name = 'downloaded' }"));
  Host().Init();
  EXPECT_EQ(Host().GetLuaModule("game").Get<std::string>("name"), "downloaded");
}

// ---- The module loader ---------------------------------------------------------------------------

TEST_F(LuaManagerTest, TheLoaderLowerCasesTheWholeNameAndKeepsItsDots) {
  Host().Init();
  // Tells apart two ways to treat the name. Taken whole it finds this entry and gives "config";
  // reduced to the part after the dot it would find skillmanager and give "child".
  Host().luaFilePathDic["battle.skillmanager"] = "lua/config/skillmanager";
  EXPECT_EQ(Host().GetLuaModule("Battle.SkillManager").Get<std::string>("from"), "config");
}

TEST_F(LuaManagerTest, TheLoaderAnswersTheTextUndecoded) {
  Host().Init();
  // The upper-case name shows that GetBytes lower-cases it as well. The answer is the source text
  // as packed, not a compiled chunk.
  const auto text = Host().GetBytes("GAME");
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, "return { name = 'game', made = {} }");
}

TEST_F(LuaManagerTest, AnUnmappedModuleIsLoggedUnlessIgnoredAndFallsThroughToTheOtherSearchers) {
  struct Case {
    const char* name;
    bool logged;
  };
  // The last three names fail like any other unmapped module, but the host does not log them.
  const Case cases[] = {{"Nowhere", true}, {"emmy_core", false}, {"lua_util", false}, {"lua_routine", false}};
  Host().Init();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log().Clear();
    // Caught by hand rather than with EXPECT_THROW, because the message is checked too. It quotes
    // the name as requested, "Nowhere", while the host's log line has it lower-cased.
    try {
      Host().GetLuaModule(c.name);
      ADD_FAILURE() << "require found a module that does not exist";
    } catch (const lua::LuaError& error) {
      // Lua's own message lists what each searcher tried, ours included.
      EXPECT_NE(std::string(error.what()).find("module '" + std::string(c.name) + "' not found"), std::string::npos)
          << error.what();
      EXPECT_NE(std::string(error.what()).find("no module '" + std::string(c.name) + "' in the host"),
                std::string::npos);
    }
    EXPECT_EQ(ErrorCount(" not contained in luaFilePathDic"), c.logged ? 1u : 0u);
    if (c.logged) {
      EXPECT_EQ(ErrorCount("nowhere not contained in luaFilePathDic"), 1u) << "logged lower-cased";
    }
  }
}

TEST_F(LuaManagerTest, AModuleWhoseBundleCannotBeLoadedFailsTheRequire) {
  Host().Init();
  // A map entry without a bundle gets past the name look-up and fails in the load, unlike an
  // unmapped name. The key checked below is the bundle path.
  Host().luaFilePathDic["ghost"] = "lua/parent/ghost";
  EXPECT_THROW(Host().GetLuaModule("ghost"), lua::LuaError);
  EXPECT_EQ(ResourceManager::loaderDict.count("lua/parent/ghost"), 0u) << "a failed load leaves no loader behind";
}

TEST_F(LuaManagerTest, NoModuleNameChangesWhatTheLookUpRuns) {
  Host().Init();
  // Each name contains Lua text that would set the global `injected` if it were pasted into a
  // chunk. The look-up has to treat it as a plain name, so require finds nothing and the global
  // stays nil.
  for (const char* name :
       {"game' injected = true --", "game'] injected = true --[[", "x\" .. (function() injected = true end)() .. \""}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(Host().GetLuaModule(name), lua::LuaError);
    EXPECT_THROW(Host().GetLuaSingleton(name), lua::LuaError);
    EXPECT_TRUE(Env().Get<lua::Value>("injected").Type() == lua::ValueType::Nil);
  }
}

TEST_F(LuaManagerTest, NoModuleIsSearchedOnDisk) {
  // A module the map lacks must not come from a Lua file that happens to lie in the working folder.
  const test::TempFolder work("lua-working-folder");
  work.Write("stray.lua", "loaded_from_disk = true return {}");
  // The working folder belongs to the whole process, so it is remembered here and put back before
  // the first expectation.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(work.path());
  Host().Init();
  // pcall turns the expected failure into a false result. A thrown error would leave the test
  // before the working folder is restored.
  const auto results = Env().DoString("return pcall(require, 'stray')");
  std::filesystem::current_path(previous);
  EXPECT_FALSE(results.front().As<bool>());
  EXPECT_TRUE(Env().Get<lua::Value>("loaded_from_disk").Type() == lua::ValueType::Nil);
  EXPECT_EQ(Env().Get<std::string>("package.path"), "");
  EXPECT_EQ(Env().Get<std::string>("package.cpath"), "");
}

// ---- Module, singleton and function look-ups ------------------------------------------------------

TEST_F(LuaManagerTest, GetLuaModuleGivesRequiresCachedTable) {
  Host().Init();
  // Equal handles mean the same Lua table, since require keeps a module's first result and returns
  // it again.
  EXPECT_EQ(Host().GetLuaModule("game"), Host().GetLuaModule("game"));
}

TEST_F(LuaManagerTest, AModuleReturningNothingGivesNoneAndNoSingleton) {
  Host().Init();
  // For a module that returns nothing, require itself yields true. The host answers nil for that,
  // as it is no table, and without a table there is no Instance to call.
  EXPECT_TRUE(Host().GetLuaModule("empty").IsNil());
  EXPECT_THROW(Host().GetLuaSingleton("empty"), lua::LuaError);
}

TEST_F(LuaManagerTest, ScriptErrorsReachTheHostCaller) {
  Host().Init();
  // This module raises its error while its file runs; `game` below loads well and fails at the
  // call of Instance.
  EXPECT_THROW(Host().GetLuaModule("broken"), lua::LuaError);
  EXPECT_THROW(Host().GetLuaSingleton("game"), lua::LuaError) << "game has no Instance";
}

TEST_F(LuaManagerTest, TheSingletonIsWhatInstanceReturns) {
  Host().Init();
  const lua::Table singleton = Host().GetLuaSingleton("counter");
  ASSERT_FALSE(singleton.IsNil());
  EXPECT_EQ(singleton, Host().GetLuaSingleton("counter"));
  // The instance is a table of its own that has Counter behind it through __index, so it is not
  // the module table.
  EXPECT_NE(singleton, Host().GetLuaModule("counter"));
}

TEST_F(LuaManagerTest, FunctionsComeFromTheModuleOrItsSingleton) {
  Host().Init();
  const auto twice = Host().GetLuaFunction<lua::Function<int(int)>>("counter", "Twice");
  ASSERT_TRUE(twice);
  EXPECT_EQ(twice(21), 42);

  // A singleton method takes its singleton as self.
  const auto add = Host().GetLuaFunctionFromSingleton<lua::Function<int(lua::Table, int)>>("counter", "Add");
  ASSERT_TRUE(add);
  const lua::Table self = Host().GetLuaSingleton("counter");
  // The sum lives in the singleton between calls: 0 + 2 = 2, then 2 + 3 = 5.
  EXPECT_EQ(add(self, 2), 2);
  EXPECT_EQ(add(self, 3), 5);

  EXPECT_FALSE(Host().GetLuaFunction<lua::Function<void()>>("counter", "Missing"));
  EXPECT_FALSE(Host().GetLuaFunction<lua::Function<void()>>("empty", "Anything")) << "no module, no function";
  // A function that was not found tests false, and calling it throws. That differs from one whose
  // environment has been destroyed, which quietly returns a default value.
  EXPECT_THROW(Host().GetLuaFunction<lua::Function<void()>>("counter", "Missing")(), lua::NullFunctionError);
}

TEST_F(LuaManagerTest, DoFileRunsTheFileAnewEachTime) {
  Host().Init();
  // Goes around require's cache: two runs give two tables, and GetLuaModule later returns yet
  // another one.
  const auto first = Host().DoFile("game", "game");
  const auto second = Host().DoFile("game", "game");
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_NE(first[0], second[0]);
  EXPECT_FALSE(first[0] == Host().GetLuaModule("game"));
}

TEST_F(LuaManagerTest, DoFileRunsInTheGivenEnvironmentOrTheGlobals) {
  Host().Init();
  // An empty table is enough, as the setter file uses no library functions. The run with `env`
  // comes first so that the global can still be seen to be nil; the second run then sets it.
  const lua::Table env = Env().NewTable();
  const auto results = Host().DoFile("setter", "setter", env);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(env.Get<std::string>("defined"), "here");
  EXPECT_EQ(Env().Get<lua::Value>("defined").Type(), lua::ValueType::Nil);

  Host().DoFile("setter", "setter");
  EXPECT_EQ(Env().Get<std::string>("defined"), "here");
}

TEST_F(LuaManagerTest, DoFileOfAnUnmappedModuleIsAnError) {
  Host().Init();
  // Looks the name up in the same map as require does, so an unknown one is logged once and raised
  // as an error.
  EXPECT_THROW(Host().DoFile("nowhere", "nowhere"), lua::LuaError);
  EXPECT_EQ(ErrorCount("nowhere not contained in luaFilePathDic"), 1u);
}

// ---- Tick and shutdown --------------------------------------------------------------------------

TEST_F(LuaManagerTest, NoTickRunsWhileTheTimeScaleIsZero) {
  Host().Init();
  // Moves time forward, since a tick at time 0 could not leave lastTickTime above zero.
  player().RunFrame(0.1f);
  Host().Update();
  const float ticked = Host().lastTickTime;
  EXPECT_GT(ticked, 0.0f);

  engine::Time::SetTimeScale(0.0f);
  for (int frame = 0; frame < 5; ++frame) {
    player().RunFrame(0.1f);
    Host().Update();
  }
  // Compared exactly, since the value must be left untouched and not merely close. The environment
  // keeps its own copy as a double, hence the cast in the next check.
  EXPECT_EQ(Host().lastTickTime, ticked);
  EXPECT_EQ(Env().LastTickTime(), static_cast<double>(ticked));

  engine::Time::SetTimeScale(1.0f);
  player().RunFrame(0.1f);
  Host().Update();
  EXPECT_GT(Host().lastTickTime, ticked);
}

TEST_F(LuaManagerTest, DestroyKillsEveryReferenceAndForgetsTheHost) {
  Host().Init();
  // These handles are held past Destroy on purpose. They have to notice that their environment is
  // gone: twice(2) gives the default int 0 where a living function would give 4.
  const lua::Table game = Host().GetLuaModule("game");
  const auto twice = Host().GetLuaFunction<lua::Function<int(int)>>("counter", "Twice");
  LuaManager* old = &Host();
  Host().Destroy();

  EXPECT_FALSE(game.IsAlive());
  EXPECT_EQ(twice(2), 0) << "a dead function does nothing";
  EXPECT_EQ(LuaManager::GetUniqueEnv(), nullptr);
  EXPECT_NE(&Host(), old);
  // Host() has created a new instance by now, but without Init it has no environment: look-ups
  // raise LuaError and Update returns without ticking.
  EXPECT_EQ(Host().luaEnv, nullptr);
  EXPECT_THROW(Host().GetLuaModule("game"), lua::LuaError);
  Host().Update();  // without an environment: nothing to tick
}

TEST_F(LuaManagerTest, DestroyFromAScriptWaitsForTheScriptToReturn) {
  Host().Init();
  Env().ExportFunction("Quit", [] { LuaManager::Instance().Destroy(); });
  const lua::Table game = Host().GetLuaModule("game");
  Env().DoString("Quit() after = true");
  // The host is forgotten at once while its environment waits for the queue. From here on the test
  // avoids Host() and Env(), which would create a new host with a null luaEnv.
  EXPECT_FALSE(LuaManager::HasInstance());
  EXPECT_TRUE(game.IsAlive()) << "disposed under the running script";
  engine::MainThreadQueue::Drain();
  EXPECT_FALSE(game.IsAlive());
}

// ---- The scripts' face ----------------------------------------------------------------------------

class RoutineHost : public engine::Behaviour {
  // Adds nothing to Behaviour; a coroutine needs a component to run on, and this is the plainest
  // one.
  ENGINE_COMPONENT(RoutineHost)
};

TEST_F(LuaManagerTest, ToTheScriptsTheEnvironmentIsItsGlobalTable) {
  Host().Init();
  // The global is defined before `env` is fetched and is still visible through it, because both
  // are one table. Passing `env` as the fourth argument of load makes it the chunk's environment,
  // so the loaded text sees the global too.
  const auto results = Env().DoString(
      "NetMessageMgr = { Process = function(kind) return 'processed ' .. kind end }\n"
      "local env = LuaManager.Instance.UniqueEnv\n"
      "return env == _G, env.NetMessageMgr.Process(7), load('return NetMessageMgr ~= nil', 'chunk', 't', env)()");
  ASSERT_EQ(results.size(), 3u);
  EXPECT_TRUE(results[0].As<bool>());
  EXPECT_EQ(results[1].As<std::string>(), "processed 7");
  EXPECT_TRUE(results[2].As<bool>());
}

TEST_F(LuaManagerTest, ScriptsRunTheHostsStepsThemselves) {
  Host().Init();
  // Downloaded after Init: only a new overlay of the download folder finds it.
  ASSERT_NO_FATAL_FAILURE(Download("lua/parent/fresh", "return { name = 'fresh' }"));
  // Advances time, so that the tick requested by the script has a new time to record.
  player().RunFrame(0.1f);

  // The first require fails, as the map predates the download. A failure is not cached by require,
  // so the same name can succeed after PatchSearchPath. package.cpath is overwritten to show that
  // InitLibrary resets it. `local before` keeps just pcall's success flag.
  const auto results = Env().DoString(
      "local host = LuaManager.Instance\n"
      "local before = pcall(require, 'fresh')\n"
      "host:PatchSearchPath()\n"
      "package.cpath = '/usr/lib/?.so'\n"
      "host:InitLibrary()\n"
      "host:Update()\n"
      "return before, require('fresh').name, package.cpath, require('rapidjson') ~= nil");
  ASSERT_EQ(results.size(), 4u);
  EXPECT_FALSE(results[0].As<bool>());
  EXPECT_EQ(results[1].As<std::string>(), "fresh");
  EXPECT_EQ(results[2].As<std::string>(), "");
  EXPECT_TRUE(results[3].As<bool>());
  EXPECT_EQ(Host().lastTickTime, engine::Time::time()) << "the script's Update ticked";
}

TEST_F(LuaManagerTest, DestroyFromAScriptRoutineWaitsForTheRoutineToReturn) {
  Host().Init();
  auto* host = engine::GameObject::Create("host")->AddComponent<RoutineHost>();
  Env().Set("host", static_cast<engine::Behaviour*>(host));
  // Captured by reference below, so it has to outlive the routine; it is set when the routine gets
  // past its call of Destroy.
  bool returned = false;
  Env().ExportFunction("Returned", [&returned] { returned = true; });
  const lua::Table game = Host().GetLuaModule("game");
  // Resumed from the frame's routine pass, the routine's coroutine is the only Lua running.
  Env().DoString("host:StartCoroutine(function() coroutine.yield() LuaManager.Instance:Destroy() Returned() end)");

  // The first frame resumes the routine: Destroy drops the host, yet Returned() still runs in the
  // living environment. The second frame then disposes of it, with no explicit Drain.
  player().RunFrame(0.1f);
  EXPECT_TRUE(returned);
  EXPECT_FALSE(LuaManager::HasInstance());
  EXPECT_TRUE(game.IsAlive()) << "disposed under the running routine";
  player().RunFrame(0.1f);
  EXPECT_FALSE(game.IsAlive());
}

TEST_F(LuaManagerTest, InitFromAScriptReplacesTheEnvironmentOnceTheScriptHasReturned) {
  Host().Init();
  const lua::Table oldGame = Host().GetLuaModule("game");
  // Kept for comparing addresses. The old environment still exists when the new one is created, so
  // the two cannot share an address.
  const lua::LuaEnv* old = Host().luaEnv.get();
  Env().DoString("LuaManager.Instance:Init() stillRunning = true");

  EXPECT_NE(Host().luaEnv.get(), old);
  EXPECT_TRUE(oldGame.IsAlive());
  EXPECT_EQ(oldGame.Get<std::string>("name"), "game");
  const lua::Table newGame = Host().GetLuaModule("game");
  EXPECT_EQ(newGame.Get<std::string>("name"), "game") << "the new environment has its exports and module map";
  // The script went on in the old environment, so its last assignment landed there and the new
  // globals do not have it.
  EXPECT_EQ(Env().Get<lua::Value>("stillRunning").Type(), lua::ValueType::Nil);
  engine::MainThreadQueue::Drain();
  EXPECT_FALSE(oldGame.IsAlive());
  // The drain disposes of the replaced environment alone; tables from the new one remain valid.
  EXPECT_TRUE(newGame.IsAlive());
}

}  // namespace

TEST_F(LuaManagerTest, ScriptsReachTheHostThroughItsExport) {
  Host().Init();
  lua::LuaEnv& env = *LuaManager::GetUniqueEnv();
  // Remembered to show that a look-up from a script leaves the Lua stack balanced. `results` is
  // still held at the second check, so its values must not occupy stack slots.
  const int top = lua_gettop(env.State());
  // The host hands a script the same cached table as require, but answers nil for `empty`, where
  // require would give true.
  const auto results = env.DoString(
      "local host = LuaManager.Instance\n"
      "return host:GetLuaModule('game') == require('game'), host:GetLuaModule('empty') == nil");
  ASSERT_EQ(results.size(), 2u);
  EXPECT_TRUE(results[0].As<bool>());
  EXPECT_TRUE(results[1].As<bool>());
  EXPECT_EQ(lua_gettop(env.State()), top);
}
