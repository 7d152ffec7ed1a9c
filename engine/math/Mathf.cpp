/*
 * Does scalar interpolation, stepping, angle wrapping, rounding and power-of-two arithmetic. The
 * angle functions build on one another: LerpAngle and MoveTowardsAngle take their direction from
 * DeltaAngle, which wraps the raw difference with Repeat. No state is kept here, so SmoothDamp
 * relies on the caller passing the same velocity variable back on each call.
 */
#include "engine/math/Mathf.h"

#include <cmath>

#include "engine/math/Vector.h"

namespace engine {

float Mathf::InverseLerp(float a, float b, float value) {
  if (a == b) return 0.0f;
  return Clamp01((value - a) / (b - a));
}

float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Mathf::SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = t * t * (3.0f - 2.0f * t);
  return from + (to - from) * t;
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
  // Returning target itself ends the motion exactly, with no overshoot. A negative maxDelta never
  // passes this test, so the step goes away from target.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  // Returns target as given, which may be whole turns from current: from 350 towards 10, delta is
  // 20, so a maxDelta of 30 gives 10 but 5 gives 355.
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  // From 10 to 350 the wrapped difference is 340, which becomes -20.
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float Mathf::Repeat(float t, float length) {
  // The clamp absorbs the rounding that can make t - floor(t / length) * length land on length.
  float wrapped = t - std::floor(t / length) * length;
  if (wrapped >= length) wrapped = 0.0f;
  return Clamp(wrapped, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

bool Mathf::Approximately(float a, float b) {
  return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
  // The spring lives in one place, the vector version; a scalar is a vector along one axis.
  Vector2 velocity(currentVelocity, 0.0f);
  Vector2 result =
      Vector2::SmoothDamp(Vector2(current, 0.0f), Vector2(target, 0.0f), velocity, smoothTime, maxSpeed, deltaTime);
  currentVelocity = velocity.x;
  return result.x;
}

float Mathf::Floor(float value) { return std::floor(value); }
float Mathf::Ceil(float value) { return std::ceil(value); }
float Mathf::Round(float value) { return std::nearbyint(value); }
int Mathf::FloorToInt(float value) { return static_cast<int>(std::floor(value)); }
int Mathf::CeilToInt(float value) { return static_cast<int>(std::ceil(value)); }
int Mathf::RoundToInt(float value) { return static_cast<int>(std::nearbyint(value)); }

int Mathf::NextPowerOfTwo(int value) {
  if (value <= 1) return 1;
  // The largest power of two an int holds; beyond it there is no answer to give.
  constexpr int kLargest = 1 << 30;
  if (value >= kLargest) return kLargest;
  // Subtracting one first keeps exact powers: 8 becomes 7, whose low bits are already filled, and
  // returns 8, while 5 becomes 4, fills to 7 and also returns 8.
  unsigned int v = static_cast<unsigned int>(value - 1);
  v |= v >> 1;
  v |= v >> 2;
  v |= v >> 4;
  v |= v >> 8;
  v |= v >> 16;
  return static_cast<int>(v + 1);
}

int Mathf::ClosestPowerOfTwo(int value) {
  if (value <= 1) return 1;
  int upper = NextPowerOfTwo(value);
  if (upper == value) return value;
  int lower = upper / 2;
  return value - lower < upper - value ? lower : upper;
}

}  // namespace engine
