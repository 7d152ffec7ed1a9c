// The first scene's behaviour: waits an authored time on game time, then opens the start scene
// "Scenes/Start" in place of the splash.
#pragma once

#include "engine/core/Behaviour.h"

class SplashScene : public engine::Behaviour {
  ENGINE_COMPONENT(SplashScene)

 public:
  float startTime = 0.0f;
  float waitTime = 0.0f;

 protected:
  void Start() override;
  void Update() override;
};
