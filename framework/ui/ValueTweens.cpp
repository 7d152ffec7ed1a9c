/*
 * Drives a callback with the values of an engine tween and answers the tween, so that the caller
 * can stop it.
 */
#include "framework/ui/ValueTweens.h"

#include <utility>

#include "engine/core/Debug.h"
#include "engine/tween/Tween.h"

engine::Tween* ValueTweens::TweenValue(float startValue, float endValue, float duration, FloatAction callback) {
  return TweenValueByEase(startValue, endValue, duration, std::move(callback), static_cast<int>(engine::Ease::OutQuad),
                          {});
}

engine::Tween* ValueTweens::TweenValueByEase(float startValue, float endValue, float duration, FloatAction callback,
                                             int ease, CompleteAction onComplete) {
  // Tested here because the move further down empties `callback`.
  if (!callback) {
    engine::Debug::LogError("Helpers.TweenValueByEase: no callback to hand the values to; no tween was made");
    return nullptr;
  }
  // The getter answers the fixed start value, so nothing the callback does with a value feeds back
  // into the tween.
  engine::Tween* tween =
      engine::TweenManager::To([startValue] { return startValue; },
                               [callback = std::move(callback)](float value) { callback(value); }, endValue, duration);
  if (!tween) return nullptr;
  // The UI's timing runs on real time: a value tween keeps moving while the game is paused.
  tween->SetEase(engine::EaseFromNumber(ease)).SetUpdate(true);
  // Set only when given, so the tween never holds an empty handler.
  if (onComplete) tween->OnComplete(std::move(onComplete));
  return tween;
}
