// The toolkit's own tweens, components that move one property of their object from `from` to `to`
// over `duration` seconds after `delay` (scaled time). They play forwards once when enabled; a preview
// restarts them with ResetToBeginning and PlayForward. Separate from engine/tween, whose tweens are
// made by code and belong to no object. Main thread only.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

namespace engine {

class WidgetTweener : public Behaviour {
  ENGINE_COMPONENT(WidgetTweener)

 public:
  // Authored.
  Vector3 from = Vector3::zero;
  Vector3 to = Vector3::one;
  float duration = 1.0f;
  float delay = 0.0f;

  // Back to `from` with the clock at 0, paused.
  void ResetToBeginning();
  // Plays from where the clock is (after a reset: from the start, the delay first).
  void PlayForward();
  bool isPlaying() const { return m_playing; }
  // 0..1 along the move.
  float tweenFactor() const { return m_factor; }

 protected:
  void OnEnable() override;
  void Update() override;
  virtual void Apply(Vector3 value) { (void)value; }

 private:
  void Sample();

  float m_elapsed = 0.0f;
  float m_factor = 0.0f;
  bool m_playing = false;
};

class WidgetTweenPosition final : public WidgetTweener {
  ENGINE_COMPONENT(WidgetTweenPosition)

 protected:
  void Apply(Vector3 value) override;
};

class WidgetTweenScale final : public WidgetTweener {
  ENGINE_COMPONENT(WidgetTweenScale)

 protected:
  void Apply(Vector3 value) override;
};

}  // namespace engine
