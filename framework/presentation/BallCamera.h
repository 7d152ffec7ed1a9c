// Small camera-rig behaviours: BallCamera keeps its object level with a ball it watches (the ball's
// local x and y, its own z); ViewPanOffset marks a panning view and does nothing itself. Main thread
// only.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "framework/presentation/TransformAnimators.h"

class BallCamera final : public engine::Behaviour {
  ENGINE_COMPONENT(BallCamera)

 public:
  engine::Ref<engine::Transform> ball;

 protected:
  void Update() override;
};

class ViewPanOffset final : public engine::Behaviour {
  ENGINE_COMPONENT(ViewPanOffset)

 private:
  // Authored with the rig; nothing reads it.
  friend void RegisterCameraComponents();
  engine::Ref<RotationConstraint> refConstraint;
};
