/*
 * Fades a widget through the library's colour tween, whose getter and setter both hold the widget
 * by Ref because it may be destroyed while the tween runs.
 */
#include "framework/ui/UITweenExtensions.h"

#include "engine/core/Debug.h"
#include "engine/core/Ref.h"

engine::Tween* UITweenExtensions::FadeAlpha(engine::Widget* target, float endValue, float duration) {
  if (!target) {
    engine::Debug::LogError("UITweenExtensions.FadeAlpha: no widget");
    return nullptr;
  }
  const engine::Ref<engine::Widget> widget(target);
  engine::Color end = target->color();
  // Red, green and blue are copied only to complete the end colour; the setter drops them, so a
  // colour changed during the fade is kept.
  end.a = endValue;
  // A colour tween whose steps keep only their alpha: the colour itself may change meanwhile.
  engine::Tween* tween = engine::TweenManager::To([widget] { return widget ? widget->color() : engine::Color::clear; },
                                                  [widget](engine::Color value) {
                                                    engine::Widget* w = widget.Get();
                                                    if (!w) return;
                                                    engine::Color colour = w->color();
                                                    colour.a = value.a;
                                                    w->SetColor(colour);
                                                  },
                                                  end, duration);
  // The target is set only on a tween that was created; otherwise null goes back to the caller.
  if (tween) tween->SetTarget(target);
  return tween;
}
