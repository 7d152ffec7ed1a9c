#include "framework/entry/Game.h"

#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/lua/Table.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/WidgetEventListener.h"
#include "framework/core/ActionList.h"
#include "framework/core/ApplicationSettings.h"
#include "framework/core/TimeTask.h"
#include "framework/core/TransformExtension.h"
#include "framework/net/LuaMessage.h"
#include "framework/net/MessageProcesser.h"
#include "framework/resources/AssetBundleManager.h"
#include "framework/scripting/LuaBehaviourBase.h"
#include "framework/scripting/LuaManager.h"
#include "framework/scripting/SDKListener.h"
#include "framework/ui/UIManager.h"

Game::~Game() {
  if (s_started != this) return;
  s_started = nullptr;
  s_startUpError.clear();
}

void Game::Init(bool debugMode, bool checkUpdate, int channelType, int version, bool recordLoadedBundles) {
  if (s_started) {
    engine::Debug::LogError("Game.Init: the client has started already; this second start-up changes nothing.");
    return;
  }
  // Claimed before the first step: a start-up that fails half way has still opened the bundles.
  s_started = this;
  s_startUpError.clear();
  try {
    RunStartUp(debugMode, checkUpdate, channelType, version, recordLoadedBundles);
  } catch (const std::exception& e) {
    s_startUpError = e.what();
    throw;
  } catch (...) {
    s_startUpError = "an unknown error";
    throw;
  }
}

void Game::RunStartUp(bool debugMode, bool checkUpdate, int channelType, int version, bool recordLoadedBundles) {
  ApplicationSettings::SetDebugMode(debugMode);
  ApplicationSettings::SetCheckUpdate(checkUpdate);
  ApplicationSettings::SetChannelType(channelType);
  ApplicationSettings::SetVersion(version);
  if (!ApplicationSettings::GetDebugMode()) AssetBundleManager::Instance().Init(recordLoadedBundles);

  engine::Application::SetTargetFrameRate(ApplicationSettings::gameFps);
  engine::Application::SetRunInBackground(true);
  engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
  engine::TweenManager::Init();
  // The UI's motion (scroll transitions, value tweens) must not stop while the game is paused.
  engine::TweenManager::SetDefaultUpdate(true);
  UIManager::Instance().Init();

  LuaManager& lua = LuaManager::Instance();
  lua.Init();
  const engine::lua::Table module = lua.GetLuaModule("Game");
  // Nothing of the client can run without its entry module, so this stops the start-up loudly.
  if (module.IsNil()) throw std::runtime_error("Game: the script module \"Game\" is missing or is no table");
  const Action startUp = module.GetFunction<void()>("StartUp");
  gameUpdate = module.GetFunction<void()>("Update");
  gameFixedUpdate = module.GetFunction<void()>("FixedUpdate");
  gameExit = module.GetFunction<void()>("Exit");
  startUp();
  engine::WidgetEventListener::SetLuaSound();
  engine::WidgetEventListener::SetClickCallBack();

  LuaMessage::InitAction();
  SDKListener::Instance()->Init();
}

void Game::Update() {
  TimeTaskManager::Instance().Update();
  LuaManager::Instance().Update();
  MessageProcesser::Instance().Update();
  ActionList::Instance().Update();
  TransformExtension::Update();
  gameUpdate();
}

void Game::FixedUpdate() { gameFixedUpdate(); }

void Game::OnApplicationQuit() {
  AssetBundleManager::Instance().SaveRecord();
  if (!m_destroyed) gameExit();
}

void Game::OnDestroy() {
  m_destroyed = true;
  gameUpdate = Action();
  gameFixedUpdate = Action();
  LuaBehaviourBase::DisposeAll();
  LuaManager::Instance().Destroy();
}
