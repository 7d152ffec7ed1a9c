#include "framework/entry/WinMain.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "framework/core/ApplicationSettings.h"
#include "framework/entry/SplashScene.h"
#include "framework/resources/AssetBundleManager.h"
#include "framework/resources/AssetBundlePath.h"
#include "framework/resources/PackageBuildInfo.h"

void WinMain::Awake() {
  // A second entry stays inert: it holds no Game, so it neither copies its values over the running
  // client's nor forwards a single callback.
  if (Game::ClientStarted()) {
    engine::Debug::LogError("WinMain on \"" + gameObject()->name() +
                            "\": the client has started already; this second entry does nothing.");
    return;
  }
  engine::Object::DontDestroyOnLoad(gameObject());
  ApplicationSettings::SetAssetChannelType(assetChannelType);
  ApplicationSettings::showLuaLog = showLuaLog;
  ApplicationSettings::showLuaWarning = showLuaWarning;
  ApplicationSettings::showLuaError = showLuaError;
  ApplicationSettings::webPath = webPath;
  ApplicationSettings::gameFps = gameFps;
  ApplicationSettings::uiFps = uiFps;
  ApplicationSettings::lgListDomain = lgListDomain;
  AssetBundlePath::updateUrl = updateUrl;
  PackageBuildInfo::channel = channelType;
  // Game exists before its start-up runs, so the frame callbacks have it even when start-up throws.
  game = std::make_unique<Game>();
  game->Init(debugMode, checkUpdate, channelType, version, recordLoadedBundles);
}

void WinMain::Update() {
  if (game) game->Update();
}

void WinMain::FixedUpdate() {
  if (game) game->FixedUpdate();
}

void WinMain::OnApplicationPause(bool paused) {
  if (paused && game) AssetBundleManager::Instance().SaveRecord();
}

void WinMain::OnApplicationQuit() {
  if (game) game->OnApplicationQuit();
}

void WinMain::OnDestroy() {
  if (game) game->OnDestroy();
}

void RegisterEntryComponents() {
  // Authored by the splash and start scenes only, so not among the game's own types: a script must not
  // be able to make a second entry behaviour, whose Awake would start the client again.
  engine::ComponentRegistry::Register<SplashScene>().Field("waitTime", &SplashScene::waitTime);
  engine::ComponentRegistry::Register<WinMain>()
      .Field("debugMode", &WinMain::debugMode)
      .Field("checkUpdate", &WinMain::checkUpdate)
      .Field("channelType", &WinMain::channelType)
      .Field("assetChannelType", &WinMain::assetChannelType)
      .Field("version", &WinMain::version)
      .Field("webPath", &WinMain::webPath)
      .Field("updateUrl", &WinMain::updateUrl)
      .Field("lgListDomain", &WinMain::lgListDomain)
      .Field("gameFps", &WinMain::gameFps)
      .Field("uiFps", &WinMain::uiFps)
      .Field("recordLoadedBundles", &WinMain::recordLoadedBundles)
      .Field("showLuaLog", &WinMain::showLuaLog)
      .Field("showLuaWarning", &WinMain::showLuaWarning)
      .Field("showLuaError", &WinMain::showLuaError);
}
