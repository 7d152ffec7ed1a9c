// Runs the main-thread action queue a second time each frame, for as long as it exists (the scripts
// create it through Instance). Main thread only.
#pragma once

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "framework/core/BehaviourSingleInstance.h"

class NetworkCheck : public BehaviourSingleInstanceDontDestroy<NetworkCheck> {
  ENGINE_COMPONENT(NetworkCheck)

 public:
  // The device's reachability now; reading it changes nothing.
  engine::NetworkReachability InternetReachability() const;

 protected:
  void Update() override;
};
