// A time point from local calendar fields, so date and folder texts can be checked in any time zone.
#pragma once

#include <chrono>
#include <ctime>

namespace test {

inline std::chrono::system_clock::time_point LocalTime(int year, int month, int day, int hour = 12, int minute = 0,
                                                       int second = 0) {
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  fields.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&fields));
}

}  // namespace test
