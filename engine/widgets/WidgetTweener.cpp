/*
 * Advances a clock while playing, turns it into a factor from 0 to 1 and hands the blended value
 * to Apply, which the subclasses write to their transform.
 */
#include "engine/widgets/WidgetTweener.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void WidgetTweener::ResetToBeginning() {
  m_elapsed = 0.0f;
  m_playing = false;
  Sample();
}

void WidgetTweener::PlayForward() {
  m_playing = true;
  Sample();
}

void WidgetTweener::OnEnable() { m_playing = true; }

void WidgetTweener::Update() {
  if (!m_playing) return;
  m_elapsed += Time::deltaTime();
  Sample();
  if (m_factor >= 1.0f) m_playing = false;
}

void WidgetTweener::Sample() {
  const float t = m_elapsed - delay;
  // With delay 1 and duration 2, an elapsed 2 gives 0.5. A zero duration, which cannot be divided
  // by, jumps to 1 when the delay ends.
  m_factor = duration > 0.0f ? std::clamp(t / duration, 0.0f, 1.0f) : (t >= 0.0f ? 1.0f : 0.0f);
  Apply(from + (to - from) * m_factor);
}

void WidgetTweenPosition::Apply(Vector3 value) { transform()->SetLocalPosition(value); }

void WidgetTweenScale::Apply(Vector3 value) { transform()->SetLocalScale(value); }

}  // namespace engine
