// Time stamps and date-times as the scripts and the server records exchange them. Runs on the caller's
// thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/system/DateTime.h"
#include "framework/core/TimeTask.h"

class TimeStamps {
 public:
  // 1970-01-01 00:00:00 UTC, the origin of the time stamps.
  static constexpr engine::DateTime defaultTime{1970, 1, 1, 0, 0, 0, 0, engine::DateTimeKind::Utc};

  // Time since defaultTime in whole seconds (`bflag`) or milliseconds, rounded half to even.
  static std::int64_t GetTimeStamp(bool bflag);
  // defaultTime plus `time` milliseconds, in UTC. Throws std::out_of_range past the calendar's ends.
  static engine::DateTime GetDateTime(std::int64_t time);
  // The date-time's text form, "M/d/yyyy h:mm:ss tt".
  static std::string DateTimeToString(const engine::DateTime& time);
  // Reads that form; throws engine::DateTimeFormatError for anything else.
  static engine::DateTime StringToDateTime(std::string_view text);
  // A stopwatch on game time, with the end time when `endtime` > 0.
  static TimeCounter MakeTimeCounter(float endtime);
};
