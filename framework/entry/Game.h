// The application object: the fixed start-up order, then the per-frame service order that ends in the
// script entry module "Game". Owned by WinMain, which forwards its engine callbacks here. Exported to
// the scripts. Main thread only.
#pragma once

#include <string>

#include "engine/lua/Function.h"

class Game {
 public:
  using Action = engine::lua::Function<void()>;

  // Does nothing: the work starts in Init, so that the entry behaviour holds a Game even when start-up
  // fails half way.
  Game() = default;
  ~Game();

  // Stores the settings, opens the bundles, sets the frame pacing, brings up the Lua host and runs the
  // module's "StartUp". A missing module "Game" or "StartUp" throws and leaves the later steps undone.
  // Only one Game starts the client: while one that has run Init exists, a second Init (on any Game) is
  // a logged error that changes nothing, since neither the bundles nor the Lua host can be started twice.
  void Init(bool debugMode, bool checkUpdate, int channelType, int version, bool recordLoadedBundles);
  // Catches nothing: an error in one step ends the frame's remaining steps.
  void Update();
  void FixedUpdate();
  // Saves the bundle load records, then runs the module's "Exit".
  void OnApplicationQuit();
  // Drops the frame functions, disposes every script-bound behaviour and then the Lua environment.
  void OnDestroy();

  // True from the start of the first Init until that Game is gone, whether or not its start-up finished.
  static bool ClientStarted() { return s_started != nullptr; }
  // What ended the start-up of that Game early ("" while none did): a host that cannot run without the
  // scripts ends its run with it. The error still goes on to the engine, which logs it.
  static const std::string& StartUpError() { return s_startUpError; }

  Action gameUpdate;
  Action gameFixedUpdate;
  Action gameExit;

 private:
  // Init's steps, once the start-up is claimed.
  void RunStartUp(bool debugMode, bool checkUpdate, int channelType, int version, bool recordLoadedBundles);

  static inline const Game* s_started = nullptr;
  static inline std::string s_startUpError;

  // Set by OnDestroy: "Exit" belongs to the environment that is gone by then.
  bool m_destroyed = false;
};
