// Float tweens whose every step hands the value to a callback, on the UI's real-time clock. Main
// thread only.
#pragma once

#include <functional>

namespace engine {
class Tween;
}

class ValueTweens {
 public:
  using FloatAction = std::function<void(float)>;
  using CompleteAction = std::function<void()>;

  // TweenValueByEase with out-quad and no completion.
  static engine::Tween* TweenValue(float startValue, float endValue, float duration, FloatAction callback);
  // A float tween from start to end whose every step hands the value to `callback`; the tween is
  // answered so that the caller can stop it. Null (logged) without a callback.
  static engine::Tween* TweenValueByEase(float startValue, float endValue, float duration, FloatAction callback,
                                         int ease, CompleteAction onComplete);
};
