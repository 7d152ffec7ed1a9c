#include "framework/entry/Game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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
#include "framework/entry/WinMain.h"
#include "framework/net/LuaMessage.h"
#include "framework/net/MessageProcesser.h"
#include "framework/resources/AssetBundleManager.h"
#include "framework/resources/AssetBundlePath.h"
#include "framework/resources/LoadManager.h"
#include "framework/resources/PackageBuildInfo.h"
#include "framework/resources/ResourceManager.h"
#include "framework/scripting/LuaBehaviourBase.h"
#include "framework/scripting/LuaManager.h"
#include "framework/scripting/SDKListener.h"
#include "framework/ui/UIManager.h"
#include "support/Loopback.h"
#include "support/PackedContent.h"
#include "support/PlayerFixture.h"
#include "support/ProcessReset.h"
#include "support/UIScene.h"

namespace {

namespace fs = std::filesystem;
namespace lua = engine::lua;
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
  void TearDown() override {
    if (m_entry != nullptr) engine::Object::DestroyImmediate(m_entry);
    PlayerFixture::TearDown();
  }

  // Packs the content with `gameModule` as the module "Game" (none when empty) and a module for
  // script-bound behaviours whose every callback reports to the host.
  void Pack(const std::string& gameModule) {
    if (!gameModule.empty()) m_source->Write("lua/parent/game.lua", gameModule);
    m_source->Write("lua/parent/holder.lua", R"(
      local holder = {}
      for _, name in ipairs({ 'Awake', 'Start', 'OnEnable', 'OnDisable', 'Update', 'FixedUpdate', 'LateUpdate',
                              'OnDestroy' }) do
        holder[name] = function() HostRecord('holder.' .. name) end
      end
      return holder)");
    m_source->Describe({{"bundles", nlohmann::json::object()}, {"lua", "lua"}});
    m_source->PackInto(dataPath());
  }

  // For a test that starts the client more than once: the client ends with its Player, then fresh
  // content, singletons, records and Player, as between two tests.
  void StartAgain(const std::string& gameModule) {
    StopPlayer();
    m_entry = nullptr;
    test::ResetProcessSingletons();
    m_source = std::make_unique<test::ContentSource>();
    Pack(gameModule);
    RestartPlayer();
    m_records.clear();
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
    entry->updateUrl = m_updateUrl;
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
  // Nothing answers there, should anything ever ask.
  const std::string m_updateUrl = test::ClosedLoopbackUrl();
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
  EXPECT_EQ(AssetBundlePath::updateUrl, m_updateUrl);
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
  // Kept for a host that ends its run on it.
  EXPECT_FALSE(Game::StartUpError().empty());
  EXPECT_EQ(ErrorCount(Game::StartUpError()), 1u);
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
                      MissingCase{"NoStartUp", "return { Update = function() HostRecord('Update') end }", 2},
                      MissingCase{"StartUpRaises",
                                  "return { StartUp = function() error('no start') end, "
                                  "Update = function() HostRecord('Update') end }",
                                  2}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.name); });

// The singletons behind the hooks of the steps after "StartUp" exist, and StartUp defines the message
// handler before it raises or returns: only the error decides whether the hooks are bound.
class GameStartUpErrorTest : public GameTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GameStartUpErrorTest, AStartUpThatRaisesLeavesTheLaterHooksUnbound) {
  const bool raises = GetParam();
  const auto singleton = [this](const char* file, const char* function) {
    m_source->Write(
        std::string("lua/parent/") + file,
        std::string("local i = { ") + function + " = function() end } return { Instance = function() return i end }");
  };
  singleton("audiomanager.lua", "PlayButtonSound");
  singleton("uidata.lua", "SetClickCallBack");
  singleton("sdkmanager.lua", "OnGetEngineMessage");
  Pack(std::string(R"(
    local Game = {}
    function Game.StartUp()
      NetMessageMgr = { Process = function() end }
      )") +
       (raises ? "error('StartUp failed')" : "") + R"(
    end
    function Game.Update() HostRecord('Update') end
    return Game)");
  CreateEntry();
  EXPECT_EQ(ErrorCount("StartUp failed"), raises ? 1u : 0u);
  EXPECT_EQ(Game::StartUpError().empty(), !raises);
  EXPECT_EQ(engine::WidgetEventListener::PlayButtonSound.IsNil(), raises);
  EXPECT_EQ(engine::WidgetEventListener::ClickCallBack.IsNil(), raises);
  EXPECT_EQ(LuaMessage::action.IsNil(), raises);
  // Step 10 reaches the listener's instance, which makes its object; a raising StartUp never gets there.
  engine::GameObject* sdkObject = engine::GameObject::Find("SDKListener");
  const SDKListener* sdk = sdkObject ? sdkObject->GetComponent<SDKListener>() : nullptr;
  EXPECT_EQ(sdk == nullptr || sdk->luaSDKMessage.IsNil(), raises);
  // "Update" was read before StartUp ran, so the frames reach the script either way.
  player().RunFrame(0.01f);
  EXPECT_EQ(m_records, (Names{"Update"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, GameStartUpErrorTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Raises" : "Returns");
                         });

// A second start-up, from a script's own Game or from a second entry behaviour, would reopen the
// bundles and bring the Lua host up again under the running client. It is refused before it touches
// anything, and a second entry stays out of every frame.
TEST_F(GameTest, ASecondStartUpIsALoggedErrorThatChangesNothing) {
  for (const bool bySecondEntry : {false, true}) {
    SCOPED_TRACE(bySecondEntry ? "a second WinMain" : "Game():Init from a script");
    StartAgain(kRecordingGame);
    CreateEntry();
    lua::LuaEnv* env = LuaManager::GetUniqueEnv();
    ASSERT_NE(env, nullptr);
    const size_t openBundles = AssetBundleManager::Instance().assetBundleDic.size();
    ASSERT_GT(openBundles, 0u);

    engine::GameObject* second = nullptr;
    if (bySecondEntry) {
      second = engine::GameObject::Create("SecondEntry", nullptr, false);
      WinMain* entry = second->AddComponent<WinMain>();
      entry->version = 99;
      entry->webPath = "other";
      entry->gameFps = 12;
      entry->updateUrl = m_updateUrl + "/second";
      second->SetActive(true);
      EXPECT_EQ(entry->game, nullptr);
      EXPECT_EQ(ErrorCount("\"SecondEntry\": the client has started already"), 1u);
    } else {
      env->DoString("Game():Init(true, true, 3, 99, true)");
      EXPECT_EQ(ErrorCount("Game.Init: the client has started already"), 1u);
    }
    EXPECT_EQ(LuaManager::GetUniqueEnv(), env);
    EXPECT_EQ(env->Get<int>("startedVersion"), 1207);
    EXPECT_EQ(ApplicationSettings::GetVersion(), 1207);
    EXPECT_EQ(ApplicationSettings::GetChannelType(), 7);
    EXPECT_FALSE(ApplicationSettings::GetCheckUpdate());
    EXPECT_EQ(ApplicationSettings::webPath, "web");
    EXPECT_EQ(AssetBundlePath::updateUrl, m_updateUrl);
    EXPECT_EQ(engine::Application::TargetFrameRate(), 33);
    EXPECT_EQ(AssetBundleManager::Instance().assetBundleDic.size(), openBundles);

    // One script Update per frame: the second entry forwards nothing. Its end leaves the client running.
    player().RunFrame(0.01f);
    if (second) engine::Object::DestroyImmediate(second);
    player().RunFrame(0.01f);
    std::erase(m_records, "FixedUpdate");
    EXPECT_EQ(m_records, (Names{"Update", "Update"}));
    EXPECT_EQ(LuaManager::GetUniqueEnv(), env);
    engine::Object::DestroyImmediate(m_entry);
    m_entry = nullptr;
  }
}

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
    StartAgain(kRecordingGame);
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
  // The holder's callbacks are live before the shutdown.
  player().RunFrame(0.01f);
  EXPECT_NE(std::find(m_records.begin(), m_records.end(), "holder.Update"), m_records.end());
  m_records.clear();

  engine::Object::DestroyImmediate(m_entry->GetComponent<WinMain>());
  EXPECT_TRUE(bound->disposed);
  EXPECT_EQ(LuaManager::GetUniqueEnv(), nullptr);

  player().RunFrame(0.01f);
  holder->SetActive(false);
  engine::Object::DestroyImmediate(holder);
  player().RequestQuit();
  // Neither the disposal itself nor any later frame, disable, destroy or quit reached a script.
  EXPECT_TRUE(m_records.empty());
}

}  // namespace
