// A float curve over time made of keyframes joined by cubic Hermite segments; used for tween
// easing, particle and animation curves authored in content.
#pragma once

#include <initializer_list>
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  // Slopes (value per unit time) arriving at and leaving the key. An infinite out-tangent (or
  // in-tangent of the next key) makes the segment a step that holds the left value.
  float inTangent = 0.0f;
  float outTangent = 0.0f;

  constexpr Keyframe() = default;
  constexpr Keyframe(float time, float value) : time(time), value(value) {}
  constexpr Keyframe(float time, float value, float inTangent, float outTangent)
      : time(time), value(value), inTangent(inTangent), outTangent(outTangent) {}
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys are sorted by time; a key whose time is already taken is dropped.
  explicit AnimationCurve(std::vector<Keyframe> keys);
  AnimationCurve(std::initializer_list<Keyframe> keys);

  // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);
  // Flat at both ends, an S between.
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

  // Value at time: clamped to the first/last key outside their range, 0 for an empty curve.
  float Evaluate(float time) const;

  // Inserts in time order and returns the key's index, or -1 when a key at that time exists.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value);
  // Replaces key `index` and returns its new index after re-sorting. If another key already sits at
  // the new time, the key keeps its old time. -1 for a bad index.
  int MoveKey(int index, const Keyframe& key);
  // Returns false for a bad index.
  bool RemoveKey(int index);

  // Number of keys.
  int Length() const { return static_cast<int>(m_keys.size()); }
  const std::vector<Keyframe>& Keys() const { return m_keys; }
  // Replaces every key, with the same sorting and duplicate rule as the constructor.
  void SetKeys(std::vector<Keyframe> keys);
  // Throws std::out_of_range for a bad index.
  const Keyframe& operator[](int index) const;

 private:
  std::vector<Keyframe> m_keys;
};

}  // namespace engine
