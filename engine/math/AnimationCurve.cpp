/*
 * Keeps keyframes in rising time order and interpolates between neighbours. SetKeys, which the
 * constructors and shape factories go through, sorts and removes duplicate times, while AddKey and
 * MoveKey place a single key. Evaluate depends on that order to find the segment around a time and
 * to divide by a span that is not zero.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Detail.h"

namespace engine {

namespace {

bool EarlierKey(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

bool ValidIndex(const std::vector<Keyframe>& keys, int index) {
  return index >= 0 && index < static_cast<int>(keys.size());
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
  // Stable, so that of several keys at one time the first one given is the one kept.
  std::stable_sort(keys.begin(), keys.end(), EarlierKey);
  auto sameTime = [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; };
  // unique only compares neighbours, so it needs the sort above; of keys at times 1, 1 and 2 the
  // second goes.
  keys.erase(std::unique(keys.begin(), keys.end(), sameTime), keys.end());
  m_keys = std::move(keys);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
  float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  // From (0, 1) to (2, 5) the slope is 2; with that tangent at both inner ends the cubic reduces
  // to a straight line.
  return AnimationCurve({Keyframe(timeStart, valueStart, 0.0f, slope), Keyframe(timeEnd, valueEnd, slope, 0.0f)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  return AnimationCurve({Keyframe(timeStart, value), Keyframe(timeEnd, value)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
  return AnimationCurve({Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)});
}

float AnimationCurve::Evaluate(float time) const {
  if (m_keys.empty()) return 0.0f;
  if (time <= m_keys.front().time) return m_keys.front().value;
  // A finite time that passes both returns has a key on either side, which the search below relies
  // on.
  if (time >= m_keys.back().time) return m_keys.back().value;

  // The first key after `time`; its predecessor starts the segment, so a time that lands exactly on
  // an inner key evaluates to that key's value.
  auto after =
      std::upper_bound(m_keys.begin(), m_keys.end(), time, [](float t, const Keyframe& key) { return t < key.time; });
  const Keyframe& left = *(after - 1);
  const Keyframe& right = *after;

  float span = right.time - left.time;
  // Tangents are per unit of time but s runs from 0 to 1, so they are scaled by the span.
  float startSlope = left.outTangent * span;
  float endSlope = right.inTangent * span;
  // Without this return, an infinite slope times a zero weight at s = 0 would give NaN.
  if (std::isinf(startSlope) || std::isinf(endSlope)) return left.value;

  float s = (time - left.time) / span;
  float s2 = s * s;
  float s3 = s2 * s;
  // At s = 0.5 the weights are 0.5, 0.125, 0.5 and -0.125, so flat keys valued 0 and 10 give 5.
  float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  float h10 = s3 - 2.0f * s2 + s;
  float h01 = -2.0f * s3 + 3.0f * s2;
  float h11 = s3 - s2;
  return h00 * left.value + h10 * startSlope + h01 * right.value + h11 * endSlope;
}

int AnimationCurve::AddKey(const Keyframe& key) {
  auto at = std::lower_bound(m_keys.begin(), m_keys.end(), key, EarlierKey);
  if (at != m_keys.end() && at->time == key.time) return -1;
  // Two statements: insert may reallocate, and begin() must be read after it.
  auto inserted = m_keys.insert(at, key);
  return static_cast<int>(inserted - m_keys.begin());
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
  if (!ValidIndex(m_keys, index)) return -1;
  Keyframe moved = key;
  auto taken = std::find_if(m_keys.begin(), m_keys.end(), [&](const Keyframe& k) { return k.time == key.time; });
  // A time held by another key is refused, though the new value and tangents still apply: with
  // keys at 0, 1 and 2, moving key 0 to time 2 leaves it at 0.
  if (taken != m_keys.end() && taken - m_keys.begin() != index) moved.time = m_keys[index].time;
  // Erasing first frees the old time, so AddKey accepts a key that keeps it.
  m_keys.erase(m_keys.begin() + index);
  return AddKey(moved);
}

bool AnimationCurve::RemoveKey(int index) {
  if (!ValidIndex(m_keys, index)) return false;
  m_keys.erase(m_keys.begin() + index);
  return true;
}

const Keyframe& AnimationCurve::operator[](int index) const {
  if (!ValidIndex(m_keys, index)) math_detail::ThrowIndexOutOfRange("AnimationCurve key", index);
  return m_keys[index];
}

}  // namespace engine
