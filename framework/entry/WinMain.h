// The entry behaviour of the start scene. Its authored values are the client's run settings; at its
// creation it keeps its object across scene loads, hands the settings on, creates Game and runs the
// start-up, and from then on forwards its engine callbacks to Game. A second entry made while the
// client runs does nothing at all. Not exported to the scripts.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "framework/entry/Game.h"

class WinMain : public engine::Behaviour {
  ENGINE_COMPONENT(WinMain)

 public:
  std::unique_ptr<Game> game;
  bool debugMode = true;
  bool checkUpdate = false;
  int channelType = -1;
  int assetChannelType = -1;
  int version = 902;
  std::string webPath;
  // Loopback placeholders: the real servers are authored on the start scene.
  std::string updateUrl = "http://127.0.0.1:8080";
  std::string lgListDomain = "http://127.0.0.1:8080/serverlist";
  int gameFps = 45;
  int uiFps = 60;
  bool recordLoadedBundles = false;
  bool showLuaLog = true;
  bool showLuaWarning = true;
  bool showLuaError = true;

 protected:
  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;
};

// Lets the content name SplashScene and WinMain and author their fields. Called once at start-up,
// before any template is read.
void RegisterEntryComponents();
