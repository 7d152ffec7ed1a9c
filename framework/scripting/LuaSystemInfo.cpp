/*
 * Turns a clock offset and three Euler angles into tuples of plain numbers, which scripts receive
 * as several return values. AddMilliseconds adds to the shared defaultTime without changing it, so
 * setting defaultTime shifts the results of later calls.
 */
#include "framework/scripting/LuaSystemInfo.h"

#include <limits>
#include <stdexcept>
#include <string>

#include "engine/device/Battery.h"
#include "engine/math/Quaternion.h"

engine::DateTime LuaSystemInfo::defaultTime(engine::DateTime::UnixEpochTicks, engine::DateTimeKind::Utc);

bool LuaSystemInfo::IsCharging() { return engine::Battery::status() == engine::BatteryStatus::Charging; }

std::tuple<int, int, int, int, int> LuaSystemInfo::AddMilliseconds(std::int64_t milliseconds) {
  // The range is tested before the multiplication, because signed overflow is undefined behaviour
  // and could not be detected afterwards.
  constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / engine::DateTime::TicksPerMillisecond;
  if (milliseconds > limit || milliseconds < -limit)
    throw std::out_of_range("AddMilliseconds: " + std::to_string(milliseconds) +
                            " milliseconds do not fit in 64-bit ticks");
  // With defaultTime at the Unix epoch and 0 milliseconds, the day index is 719162; 719162 % 7 is
  // 3, and adding 1 gives 4, a Thursday.
  const engine::DateTime time = defaultTime.AddTicks(milliseconds * engine::DateTime::TicksPerMillisecond);
  // 0001-01-01 was a Monday.
  const int weekDay = static_cast<int>(time.Ticks() / engine::DateTime::TicksPerDay % 7) + 1;
  return {time.Hour(), time.Minute(), time.Second(), weekDay, time.Day()};
}

std::tuple<float, float, float, float> LuaQuaternion::Euler(float x, float y, float z) {
  const engine::Quaternion q = engine::Quaternion::Euler(x, y, z);
  return {q.x, q.y, q.z, q.w};
}
