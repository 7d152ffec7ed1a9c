// A temporary game-time scale: `delayTime` real seconds after its first frame it sets the time scale to
// `scale`, and `time` real seconds later back to 1. Real time, so neither stretches with the scale it
// sets (a scale of 0 included). A cancel stops it where it is, a scale it set staying; destroyed between
// setting its scale and restoring it, it restores 1, so a slowed game never outlives what slowed it.
// Main thread only.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

class ChangeTimeScale final : public engine::Behaviour {
  ENGINE_COMPONENT(ChangeTimeScale)

 public:
  // Stops this one (CancelAllChangeTimeScale: every live one) at once.
  void CancelChangeTimeScale();
  static void CancelAllChangeTimeScale();

  // The live components, in the order they were created.
  static inline std::vector<ChangeTimeScale*> changeTimeScaleList;

  float scale = 1.0f;
  float time = 1.0f;
  float delayTime = 0.0f;
  // Real seconds since the first frame, and the real time of it.
  float timer = 0.0f;
  float startTime = 0.0f;
  bool isStart = false;
  bool isEnd = false;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
};
