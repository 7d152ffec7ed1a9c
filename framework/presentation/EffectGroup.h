// Effects that stay on or near a scene object and go when it goes: each Action places the effect
// (bound: as a child of the object; not bound: under the effect root, posed from the object) and
// starts a watcher, a real-time timer every 0.03 s that removes the effect once the object is gone or
// inactive and otherwise does the class's step. Main thread only.
#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "framework/presentation/ParticleSystemBase.h"

class EffectBase : public ParticleSystemBase {
  ENGINE_COMPONENT(EffectBase)

 public:
  // The watcher's period in real seconds.
  static constexpr float kWatchInterval = 0.03f;

 protected:
  // Abstract: only the groups below are played.
  EffectBase() = default;

  using Tick = std::function<void(EffectBase& effect, engine::GameObject& go)>;
  // Common steps: false (nothing placed) when `go` is missing. Bound: a child of `go` at its origin,
  // turned like it when `resetRotation`. Not bound: under the effect root (`place` poses it).
  bool Place(engine::GameObject* go, bool isBind, bool resetRotation,
             const std::function<void(engine::Transform& effect, const engine::Transform& go)>& place);
  void Watch(engine::GameObject& go, Tick tick);
};

class EffectGroup0 final : public EffectBase {
  ENGINE_COMPONENT(EffectGroup0)

 public:
  // `targetPosition` and `moveSpeed` are accepted and not used.
  void Action(engine::GameObject* go, engine::Vector3 targetPosition, float moveSpeed, bool isBind);
};

class EffectGroup1 final : public EffectBase {
  ENGINE_COMPONENT(EffectGroup1)

 public:
  // Not bound, it follows the object's local pose at every watcher tick.
  void Action(engine::GameObject* go, bool isBind);
};

class EffectGroup2 final : public EffectBase {
  ENGINE_COMPONENT(EffectGroup2)

 public:
  // Not bound, it stands `distance` ahead of the object.
  void Action(engine::GameObject* go, float distance, bool isBind);
};

class EffectGroup3 final : public EffectBase {
  ENGINE_COMPONENT(EffectGroup3)

 public:
  // Faces `targetPosition` and moves away from it at `moveSpeed` units per real second (1 for 0 or less).
  void Action(engine::GameObject* go, engine::Vector3 targetPosition, float moveSpeed, bool isBind);
};
