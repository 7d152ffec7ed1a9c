// The device's charging state and a clock split for the scripts, the rotation from three angles, and
// the null test of engine objects. Main thread only.
#pragma once

#include <cstdint>
#include <tuple>

#include "engine/system/DateTime.h"

class LuaSystemInfo {
 public:
  // 1970-01-01 00:00:00 UTC until a script sets another.
  static engine::DateTime defaultTime;

  // Only while charging: a full battery, or one in any other state, is not.
  static bool IsCharging();
  // Hour, minute, second, week day (1 Monday .. 7 Sunday) and day of the month of defaultTime plus
  // `milliseconds`, in UTC. Throws std::out_of_range when the result leaves the calendar or the
  // milliseconds' ticks do not fit in 64 bits.
  static std::tuple<int, int, int, int, int> AddMilliseconds(std::int64_t milliseconds);
};

class LuaQuaternion {
 public:
  // x, y, z, w of the rotation from the three Euler angles (engine/math/Math.h).
  static std::tuple<float, float, float, float> Euler(float x, float y, float z);
};
