// Tweens of widgets on the tweening library. Main thread only.
#pragma once

#include "engine/tween/Tween.h"
#include "engine/widgets/Widget.h"

class UITweenExtensions {
 public:
  // The widget's alpha from its current value to `endValue` over `duration` seconds; each step reads the
  // widget's colour and writes it back with the new alpha. The widget is the tween's target, so
  // TweenManager::Kill(widget) stops it; a widget destroyed meanwhile is left alone. Null (logged by the
  // library) for a null widget.
  static engine::Tween* FadeAlpha(engine::Widget* target, float endValue, float duration);
};
