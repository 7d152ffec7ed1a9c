// Small behaviours that turn, drift, clamp or remove their own object without any script: a random
// spin and drift (RandomRotation), a random starting yaw (rote), turns by a vector (AutoRotary) or
// about one axis (Rotator), a clamp of the local rotation about one axis (RotationConstraint), and
// removal after a delay of game time (DelayedDestroyController). Main thread only.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

// A spin about the forward axis and a drift, both per frame (not per second).
class RandomRotation final : public engine::Behaviour {
  ENGINE_COMPONENT(RandomRotation)

 public:
  float rotSpeed = 1.0f;
  float driftSpeed = 1.0f;
  float randomSpinSpeed = 0.0f;
  engine::Vector3 randomDir;

 protected:
  void Start() override;
  void Update() override;
};

// A whole-degree yaw from -180 up to 179 at its start.
class rote final : public engine::Behaviour {
  ENGINE_COMPONENT(rote)

 protected:
  void Start() override;
};

class AutoRotary final : public engine::Behaviour {
  ENGINE_COMPONENT(AutoRotary)

 public:
  // Degrees per second of scaled time about the local x, y and z axes.
  engine::Vector3 vector;

 protected:
  void Update() override;
};

class Rotator final : public engine::Behaviour {
  ENGINE_COMPONENT(Rotator)

 public:
  // Degrees per frame at 60 frames per second, turned by the scaled frame time.
  float Rate = 0.25f;
  bool rotateVertically = true;
  // An editor preview: no effect in the running client.
  bool rotateinEditor = false;

 protected:
  void Update() override;
};

// Keeps the local rotation about one axis within [min, max] degrees of the angle it started at.
class RotationConstraint final : public engine::Behaviour {
  ENGINE_COMPONENT(RotationConstraint)

 public:
  enum class ConstraintAxis : std::int32_t { X = 0, Y = 1, Z = 2 };
  static engine::EnumNameTable<ConstraintAxis> ConstraintAxisNames();

  ConstraintAxis axis = ConstraintAxis::X;
  float min = 0.0f;
  float max = 0.0f;
  engine::Ref<engine::Transform> thisTransform;
  engine::Vector3 rotateAround;
  engine::Quaternion minQuaternion = engine::Quaternion::identity;
  engine::Quaternion maxQuaternion = engine::Quaternion::identity;
  float range = 0.0f;

  // Where an angle θ (degrees from the start angle) ends up: itself when inside the limits, else the
  // limit nearer by wrapped angle (the minimum on a tie). A range of 360 or more holds every angle; a
  // minimum above the maximum holds none.
  static float Clamp(float theta, float min, float max);

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  float m_startAngle = 0.0f;
};

class DelayedDestroyController final : public engine::Behaviour {
  ENGINE_COMPONENT(DelayedDestroyController)

 public:
  // Seconds of game time.
  float destroyDelay = 2.5f;

 protected:
  void Start() override;

 private:
  static engine::Routine DestroyAfter(engine::GameObject* object, float seconds);
};
