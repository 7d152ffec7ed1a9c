// Scalar helpers shared by the vector, colour and curve types, and by scripts through their bindings.
#pragma once

#include <limits>

namespace engine {

class Mathf {
 public:
  static constexpr float PI = 3.14159265358979323846f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  // The smallest normal float: Android ARM builds flush denormals to zero, so anything smaller would
  // behave differently on a device than on a desktop.
  static constexpr float Epsilon = std::numeric_limits<float>::min();
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

  static constexpr float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
  }
  static constexpr int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
  static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

  static constexpr float Min(float a, float b) { return a < b ? a : b; }
  static constexpr float Max(float a, float b) { return a > b ? a : b; }
  static constexpr int Min(int a, int b) { return a < b ? a : b; }
  static constexpr int Max(int a, int b) { return a > b ? a : b; }
  static constexpr float Abs(float value) { return value < 0.0f ? -value : value; }
  static constexpr int Abs(int value) { return value < 0 ? -value : value; }
  // Zero counts as positive: callers use the result as a direction multiplier and never want 0.
  static constexpr float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

  // Interpolation clamps t to 0..1; the Unclamped variants extrapolate.
  static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // Where t lies between a and b, clamped to 0..1; 0 when the ends coincide.
  static float InverseLerp(float a, float b, float value);
  // Lerp that goes the short way round the circle (degrees).
  static float LerpAngle(float a, float b, float t);
  static float SmoothStep(float from, float to, float t);

  // Steps towards target by at most maxDelta; a negative maxDelta moves away.
  static float MoveTowards(float current, float target, float maxDelta);
  static float MoveTowardsAngle(float current, float target, float maxDelta);
  // Shortest signed difference between two angles in degrees, in (-180, 180].
  static float DeltaAngle(float current, float target);
  // Wraps t into [0, length).
  static float Repeat(float t, float length);
  // Goes 0 -> length -> 0 as t grows.
  static float PingPong(float t, float length);
  // Equality that tolerates rounding, relative to the magnitude of the operands.
  static bool Approximately(float a, float b);

  // A critically damped spring towards target; currentVelocity carries the state between calls.
  static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                          float deltaTime);

  static float Floor(float value);
  static float Ceil(float value);
  // Ties go to the even neighbour, so that rounding many .5 values does not drift upwards.
  static float Round(float value);
  static int FloorToInt(float value);
  static int CeilToInt(float value);
  static int RoundToInt(float value);

  static constexpr bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
  // The nearest power of two; ties go to the larger one, values below 1 give 1.
  static int ClosestPowerOfTwo(int value);
  // The smallest power of two that is >= value; values below 1 give 1.
  static int NextPowerOfTwo(int value);
};

}  // namespace engine
