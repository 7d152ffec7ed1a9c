#include "framework/scripting/Game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/AssetBundle.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/lua/Lua.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/WidgetEventListener.h"
#include "framework/core/ActionList.h"
#include "framework/core/ApplicationSettings.h"
#include "framework/net/LuaMessage.h"
#include "framework/net/MessageProcesser.h"
#include "framework/resources/AssetBundleManager.h"
#include "framework/resources/AssetBundlePath.h"
#include "framework/resources/LoadManager.h"
#include "framework/resources/PackageBuildInfo.h"
#include "framework/resources/ResourceManager.h"
#include "framework/scripting/LuaBehaviourBase.h"
#include "framework/scripting/LuaManager.h"
#include "framework/scripting/WinMain.h"
#include "framework/ui/UIManager.h"
#include "support/PackedContent.h"
#include "support/PlayerFixture.h"
#include "support/ScriptingReset.h"
#include "support/UIScene.h"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// The recording entry module: every entry point reports to the host through `HostRecord`, which the
// test exports once start-up has made the environment. StartUp runs before that, so it leaves its
// findings in globals instead.
constexpr const char* kRecordingGame = R"(
  local Game = {}
  function Game.StartUp()
    startedVersion = ApplicationSettings.Version
    NetMessageMgr = { Process = function(t) HostRecord('msg' .. t) end }
  end
  function Game.Update() HostRecord('Update') end
  function Game.FixedUpdate() HostRecord('FixedUpdate') end
  function Game.Exit() HostRecord('Exit') end
  return Game)";

class GameTest : public test::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    Reset();
  }
  void TearDown() override {
    if (m_entry != nullptr) engine::Object::DestroyImmediate(m_entry);
    Reset();
    engine::AssetBundle::UnloadAllAssetBundles(true);
    PlayerFixture::TearDown();
    Reset();
  }
  static void Reset() {
    test::ResetScriptingSingletons();
    if (UIManager::HasInstance()) UIManager::Instance().Destroy();
    engine::WidgetEventListener::ResetStaticHooks();
  }

  // Packs the content with `gameModule` as the module "Game" (none when empty) and a plain module for
  // script-bound behaviours.
  void Pack(const std::string& gameModule) {
    if (!gameModule.empty()) m_source->Write("lua/parent/game.lua", gameModule);
    m_source->Write("lua/parent/holder.lua", "return {}");
    m_source->Describe({{"bundles", nlohmann::json::object()}, {"lua", "lua"}});
    m_source->PackInto(dataPath());
  }

  // The entry object as the start scene makes it: fields authored, then woken.
  WinMain* CreateEntry(bool recordLoadedBundles = false, bool withUIScene = true) {
    if (withUIScene && !engine::GameObject::Find("UI Root")) test::MakeUIScene();
    m_entry = engine::GameObject::Create("WinMain", nullptr, false);
    WinMain* entry = m_entry->AddComponent<WinMain>();
    entry->version = 1207;
    entry->channelType = 7;
    entry->assetChannelType = 9;
    entry->gameFps = 33;
    entry->webPath = "web";
    entry->updateUrl = "http://127.0.0.1:9000";
    entry->recordLoadedBundles = recordLoadedBundles;
    m_entry->SetActive(true);
    if (engine::lua::LuaEnv* env = LuaManager::GetUniqueEnv()) {
      env->ExportFunction("HostRecord", [this](std::string name) {
        if (name == "Exit") name += fs::exists(RecordPath()) && fs::file_size(RecordPath()) > 0 ? "+saved" : "";
        m_records.push_back(name);
      });
    }
    return entry;
  }

  static fs::path RecordPath() { return engine::Application::persistentDataPath() / "LoadedAssets.txt"; }

  std::unique_ptr<test::ContentSource> m_source = std::make_unique<test::ContentSource>();
  engine::GameObject* m_entry = nullptr;
  Names m_records;
};

// ---- Start-up -------------------------------------------------------------------------------------

TEST_F(GameTest, StartUpStoresTheAuthoredSettingsBeforeTheScriptsRunAndPacesTheFrames) {
  Pack(kRecordingGame);
  CreateEntry();
  EXPECT_EQ(ApplicationSettings::GetVersion(), 1207);
  EXPECT_EQ(ApplicationSettings::GetChannelType(), 7);
  EXPECT_EQ(PackageBuildInfo::channel, 7);
  EXPECT_EQ(ApplicationSettings::GetAssetChannelType(), 9);
  EXPECT_FALSE(ApplicationSettings::GetDebugMode());  // authored true, stored off
  EXPECT_EQ(ApplicationSettings::webPath, "web");
  EXPECT_EQ(AssetBundlePath::updateUrl, "http://127.0.0.1:9000");
  EXPECT_EQ(engine::Application::TargetFrameRate(), 33);
  EXPECT_TRUE(engine::Application::runInBackground());
  EXPECT_EQ(engine::Screen::sleepTimeout(), engine::SleepTimeout::NeverSleep);
  // The tweening set-up: new tweens run on real time, so a paused game's UI still moves.
  EXPECT_TRUE(engine::TweenManager::DefaultUpdate());
  // StartUp saw the stored version: the settings come first, the scripts after.
  EXPECT_EQ(LuaManager::GetUniqueEnv()->Get<int>("startedVersion"), 1207);
  EXPECT_EQ(ErrorCount("Game"), 0u);
}

// The UI comes up before the scripts, and the listener hooks are bound once "StartUp" has run.
TEST_F(GameTest, StartUpBringsTheUIUpAndBindsTheListenerHooksAfterTheScripts) {
  m_source->Write("lua/parent/audiomanager.lua", R"(
    local instance = { PlayButtonSound = function() end }
    return { Instance = function() return instance end })");
  Pack(R"(
    local Game = {}
    function Game.StartUp() sawUIParent = UIManager.Instance.UIParent ~= nil end
    return Game)");
  CreateEntry();
  EXPECT_TRUE(LuaManager::GetUniqueEnv()->Get<bool>("sawUIParent"));
  EXPECT_FALSE(engine::WidgetEventListener::PlayButtonSound.IsNil());
  // No "UIData" singleton: that hook stays unset.
  EXPECT_TRUE(engine::WidgetEventListener::ClickCallBack.IsNil());
}

TEST_F(GameTest, StartUpWithoutTheUISceneStopsAtTheUIManager) {
  Pack(kRecordingGame);
  CreateEntry(false, false);
  EXPECT_EQ(ErrorCount("\"UI Root\""), 1u);
  EXPECT_EQ(LuaManager::GetUniqueEnv(), nullptr);
}

// A missing module stops the start-up at the module; a missing StartUp after the functions were read.
// Either way the frame callbacks go on, each frame failing only at its script call.
struct MissingCase {
  const char* name;
  const char* module;
  size_t updatesAfterTwoFrames;
};

class GameMissingEntryTest : public GameTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(GameMissingEntryTest, IsReportedAndFramesGoOn) {
  Pack(GetParam().module);
  CreateEntry();
  EXPECT_EQ(ErrorCount("Exception in WinMain.Awake"), 1u);
  int actions = 0;
  ActionList::Instance().Add([&] { ++actions; });
  player().RunFrame(0.01f);
  ActionList::Instance().Add([&] { ++actions; });
  player().RunFrame(0.01f);
  EXPECT_EQ(actions, 2);  // the services before the script call still ran every frame
  EXPECT_EQ(m_records.size(), GetParam().updatesAfterTwoFrames);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameMissingEntryTest,
    ::testing::Values(MissingCase{"NoModule", "", 0}, MissingCase{"ModuleIsNoTable", "return 42", 0},
                      MissingCase{"NoStartUp", "return { Update = function() HostRecord('Update') end }", 2}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.name); });

// ---- Frames ---------------------------------------------------------------------------------------

TEST_F(GameTest, EachFrameDeliversMessagesThenDrainsTheMainThreadQueueBeforeTheScriptUpdate) {
  Pack(kRecordingGame);
  CreateEntry();
  // Bound once at start-up, after StartUp defined the handler.
  EXPECT_FALSE(LuaMessage::action.IsNil());
  ActionList::Instance().Add([this] { m_records.push_back("action"); });
  MessageProcesser::Instance().AddMessage(LuaMessage(5, {}));
  player().RunFrame(0.01f);
  player().RunFrame(0.01f);
  std::erase(m_records, "FixedUpdate");
  EXPECT_EQ(m_records, (Names{"msg5", "action", "Update", "Update"}));
}

TEST_F(GameTest, FixedStepsReachTheScriptFixedUpdate) {
  Pack(kRecordingGame);
  CreateEntry();
  player().RunFrame(engine::Time::fixedDeltaTime() * 2.5f);
  EXPECT_EQ(std::count(m_records.begin(), m_records.end(), "FixedUpdate"), 2);
}

// ---- Pause, quit, destruction ---------------------------------------------------------------------

TEST_F(GameTest, PauseSavesTheLoadRecordsOnlyWhileRecording) {
  for (const bool recording : {false, true}) {
    SCOPED_TRACE(recording ? "recording" : "not recording");
    m_source = std::make_unique<test::ContentSource>();
    Reset();
    engine::AssetBundle::UnloadAllAssetBundles(true);
    Pack(kRecordingGame);
    RestartPlayer();
    fs::remove(RecordPath());
    CreateEntry(recording);
    player().Pause();
    if (recording) {
      ASSERT_TRUE(fs::exists(RecordPath()));
      EXPECT_GT(fs::file_size(RecordPath()), 0u);
    } else {
      EXPECT_FALSE(fs::exists(RecordPath()));
    }
    EXPECT_EQ(std::count(m_records.begin(), m_records.end(), "Exit"), 0);
    player().Resume();
    engine::Object::DestroyImmediate(m_entry);
    m_entry = nullptr;
  }
}

TEST_F(GameTest, QuitSavesTheLoadRecordsBeforeExit) {
  Pack(kRecordingGame);
  CreateEntry(true);
  player().RequestQuit();
  EXPECT_EQ(m_records, (Names{"Exit+saved"}));
}

TEST_F(GameTest, DestroyDisposesTheScriptsAndNoScriptRunsAfterwards) {
  Pack(kRecordingGame);
  CreateEntry();
  engine::GameObject* holder = engine::GameObject::Create("Holder", nullptr, false);
  LuaBehaviourBase* bound = holder->AddComponent<LuaBehaviourBase>();
  bound->SetLuaScriptName("holder");
  holder->SetActive(true);
  ASSERT_FALSE(bound->GetModule().IsNil());

  engine::Object::DestroyImmediate(m_entry->GetComponent<WinMain>());
  EXPECT_TRUE(bound->disposed);
  EXPECT_EQ(LuaManager::GetUniqueEnv(), nullptr);

  player().RunFrame(0.01f);
  player().RequestQuit();
  EXPECT_TRUE(m_records.empty());
  engine::Object::DestroyImmediate(holder);
}

}  // namespace
