#include "framework/ui/UITweenExtensions.h"

#include "engine/core/Debug.h"
#include "engine/core/Ref.h"

engine::Tween* UITweenExtensions::FadeAlpha(engine::Widget* target, float endValue, float duration) {
  if (!target) {
    engine::Debug::LogError("UITweenExtensions.FadeAlpha: no widget");
    return nullptr;
  }
  const engine::Ref<engine::Widget> widget(target);
  engine::Tween* tween = engine::TweenManager::To([widget] { return widget ? widget->alpha() : 0.0f; },
                                                  [widget](float alpha) {
                                                    engine::Widget* w = widget.Get();
                                                    if (!w) return;
                                                    engine::Color colour = w->color();
                                                    colour.a = alpha;
                                                    w->SetColor(colour);
                                                  },
                                                  endValue, duration);
  if (tween) tween->SetTarget(target);
  return tween;
}
