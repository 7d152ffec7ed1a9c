// The application object: the fixed start-up order, then the per-frame service order that ends in the
// script entry module "Game". Owned by WinMain, which forwards its engine callbacks here. Exported to
// the scripts. Main thread only.
#pragma once

#include "engine/lua/Function.h"

class Game {
 public:
  using Action = engine::lua::Function<void()>;

  // Does nothing: the work starts in Init, so that the entry behaviour holds a Game even when start-up
  // fails half way.
  Game() = default;

  // Stores the settings, opens the bundles, sets the frame pacing, brings up the Lua host and runs the
  // module's "StartUp". A missing module "Game" or "StartUp" throws and leaves the later steps undone.
  void Init(bool debugMode, bool checkUpdate, int channelType, int version, bool recordLoadedBundles);
  // Catches nothing: an error in one step ends the frame's remaining steps.
  void Update();
  void FixedUpdate();
  // Saves the bundle load records, then runs the module's "Exit".
  void OnApplicationQuit();
  // Drops the frame functions, disposes every script-bound behaviour and then the Lua environment.
  void OnDestroy();

  Action gameUpdate;
  Action gameFixedUpdate;
  Action gameExit;

 private:
  // Set by OnDestroy: "Exit" belongs to the environment that is gone by then.
  bool m_destroyed = false;
};
