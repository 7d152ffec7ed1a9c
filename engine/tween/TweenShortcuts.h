// Tweens made in one call: a virtual float (a value of no one's, handed to a callback), a delayed call,
// and the shortcuts on engine objects — a transform's position, rotation and scale, a material's
// colour. A shortcut's target is its object, so TweenManager::Kill(object) ends it; a shortcut whose
// object is gone sets nothing. Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

class Material;
class Transform;
class Tween;

class TweenVirtual {
 public:
  // From `from` to `to`, each step's value handed to `onVirtualUpdate`. Null (logged) without one.
  static Tween* Float(float from, float to, float duration, std::function<void(float)> onVirtualUpdate);
  // `callback` once `delay` seconds have passed, real time unless `ignoreTimeScale` is false.
  static Tween* DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = true);
};

class TweenShortcuts {
 public:
  static Tween* DOMove(Transform& transform, Vector3 end, float duration);
  static Tween* DOLocalMove(Transform& transform, Vector3 end, float duration);
  // The shortest turn to the rotation of these Euler angles.
  static Tween* DORotate(Transform& transform, Vector3 endEuler, float duration);
  static Tween* DOScale(Transform& transform, Vector3 end, float duration);
  // The material's "_Color".
  static Tween* DOColor(const std::shared_ptr<Material>& material, Color end, float duration);
};

}  // namespace engine
