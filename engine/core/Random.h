// The engine's seedable random numbers, one stream for the whole run. Main thread only.
#pragma once

#include "engine/core/Settings.h"
#include "engine/math/Vector.h"

namespace engine {

class Random {
 public:
  // Seeds from the setting "randomSeed" when it is given (a replay or a test wants the same run
  // again), otherwise from the clock.
  static void Configure(const Settings& settings);
  // The same seed always gives the same sequence, on every build.
  static void InitState(int seed);

  // In [0, 1], both ends included.
  static float value();
  // The first end can come out, the second never: [min, max) for min < max, (max, min] for reversed
  // ends, and min when they are equal.
  static int Range(int min, int max);
  // Between the two ends, both included, in either order.
  static float Range(float min, float max);

  static Vector2 insideUnitCircle();
  static Vector3 insideUnitSphere();
  static Vector3 onUnitSphere();
};

}  // namespace engine
