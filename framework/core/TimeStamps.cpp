/*
 * Converts between engine date-times and counts since defaultTime, working in whole ticks so that
 * no floating-point error enters.
 */
#include "framework/core/TimeStamps.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

// Rounds ticks / unit to the nearest integer, halves to even.
std::int64_t RoundHalfEven(std::int64_t ticks, std::int64_t unit) {
  std::int64_t quotient = ticks / unit;
  std::int64_t rest = ticks % unit;
  // Division truncates toward zero, so negatives are shifted to a floor first: -25 / 10 gives -2
  // rest -5, then -3 rest 5, a tie that goes to the even -2.
  if (rest < 0) {
    --quotient;
    rest += unit;
  }
  if (2 * rest > unit || (2 * rest == unit && (quotient & 1) != 0)) ++quotient;
  return quotient;
}

}  // namespace

std::int64_t TimeStamps::GetTimeStamp(bool bflag) {
  const std::int64_t ticks = (engine::DateTime::UtcNow() - defaultTime).count();
  return RoundHalfEven(ticks, bflag ? engine::DateTime::TicksPerSecond : engine::DateTime::TicksPerMillisecond);
}

engine::DateTime TimeStamps::GetDateTime(std::int64_t time) {
  // Largest count whose product with the ticks per millisecond still fits in 64 bits, so the
  // multiplication below cannot overflow.
  constexpr std::int64_t kLimit = INT64_MAX / engine::DateTime::TicksPerMillisecond;
  if (time > kLimit || time < -kLimit)
    throw std::out_of_range("Helpers.GetDateTime: " + std::to_string(time) + " ms is past the calendar's ends");
  return defaultTime.AddTicks(time * engine::DateTime::TicksPerMillisecond);
}

std::string TimeStamps::DateTimeToString(const engine::DateTime& time) { return time.ToString(); }

engine::DateTime TimeStamps::StringToDateTime(std::string_view text) { return engine::DateTime::Parse(text); }

// Zero, negative and NaN values all give a counter without an end time.
TimeCounter TimeStamps::MakeTimeCounter(float endtime) { return endtime > 0.0f ? TimeCounter(endtime) : TimeCounter(); }
