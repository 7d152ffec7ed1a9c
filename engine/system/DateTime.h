// A calendar date and time of day: 100-nanosecond ticks since 0001-01-01 00:00:00 of the proleptic
// Gregorian calendar, up to 9999-12-31 23:59:59.9999999, marked as UTC or local wall-clock time.
// Local and UTC convert through the C library's time-zone rules.
//
// The one text form, written and read: "M/d/yyyy h:mm:ss tt" — month and day without leading zeros,
// a four-digit year, a 12-hour clock without a leading zero, two-digit minutes and seconds, then "AM"
// or "PM" ("1/1/1970 12:00:00 AM"). Fractions of a second are not written.
//
// A value is immutable and may be used on any thread; so may UtcNow and Now.
#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <ratio>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

enum class DateTimeKind { Utc, Local };

// Text that is not a date-time in the text form above.
class DateTimeFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DateTime {
 public:
  using Duration = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

  static constexpr std::int64_t TicksPerMillisecond = 10'000;
  static constexpr std::int64_t TicksPerSecond = 1'000 * TicksPerMillisecond;
  static constexpr std::int64_t TicksPerDay = 86'400 * TicksPerSecond;
  static constexpr std::int64_t MaxTicks = 3'652'059 * TicksPerDay - 1;
  // Ticks of 1970-01-01 00:00:00, where the C library's clock starts.
  static constexpr std::int64_t UnixEpochTicks = 719'162 * TicksPerDay;

  // 0001-01-01 00:00:00 UTC.
  constexpr DateTime() = default;
  // Throws std::out_of_range outside 0..MaxTicks.
  constexpr explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Utc)
      : m_ticks(CheckedTicks(ticks)), m_kind(kind) {}
  // Throws std::out_of_range for a field outside its calendar range (February 30th included).
  constexpr DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
      : m_ticks(TicksOf(year, month, day, hour, minute, second, millisecond)), m_kind(kind) {}

  // The wall clock, or the fixed time that SetFixedUtcNow put in its place.
  static DateTime UtcNow();
  static DateTime Now() { return UtcNow().ToLocalTime(); }
  // Stops the clock that UtcNow reads at `utc` (its kind is ignored); nullopt starts it again. For
  // tests and tools that must see a known moment.
  static void SetFixedUtcNow(std::optional<DateTime> utc);

  constexpr std::int64_t Ticks() const { return m_ticks; }
  constexpr DateTimeKind Kind() const { return m_kind; }

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>(m_ticks / (3'600 * TicksPerSecond) % 24); }
  int Minute() const { return static_cast<int>(m_ticks / (60 * TicksPerSecond) % 60); }
  int Second() const { return static_cast<int>(m_ticks / TicksPerSecond % 60); }
  int Millisecond() const { return static_cast<int>(m_ticks / TicksPerMillisecond % 1'000); }

  // Same kind. Throws std::out_of_range when the result leaves the calendar.
  DateTime AddTicks(std::int64_t ticks) const;
  DateTime operator+(Duration duration) const { return AddTicks(duration.count()); }
  DateTime operator-(Duration duration) const;
  // The ticks between two values, whatever their kinds say.
  Duration operator-(const DateTime& other) const { return Duration(m_ticks - other.m_ticks); }

  // The same moment on the other clock. A value that is already of the wanted kind is answered as it
  // is; one whose conversion would leave the calendar is held at its first or last tick.
  DateTime ToUniversalTime() const;
  DateTime ToLocalTime() const;

  std::string ToString() const;
  // Reads the text form, surrounding white space allowed and "AM"/"PM" in any case; the result is
  // local time. Throws DateTimeFormatError naming the text for anything else.
  static DateTime Parse(std::string_view text);

  // Moments compare by ticks alone, as the kinds are labels rather than clocks.
  friend constexpr bool operator==(const DateTime& a, const DateTime& b) { return a.m_ticks == b.m_ticks; }
  friend constexpr auto operator<=>(const DateTime& a, const DateTime& b) { return a.m_ticks <=> b.m_ticks; }

 private:
  static constexpr std::int64_t CheckedTicks(std::int64_t ticks) {
    if (ticks < 0 || ticks > MaxTicks) throw std::out_of_range("DateTime: ticks outside 0001-01-01..9999-12-31");
    return ticks;
  }
  static constexpr bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }
  static constexpr int DaysInMonth(int year, int month) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
  }
  // Days from 0001-01-01 to the date (the civil-from-days count shifted to start in March, so that
  // the leap day ends its year).
  static constexpr std::int64_t DaysOf(int year, int month, int day) {
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    const std::int64_t era = y / 400;
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146'097 + dayOfEra - 306;
  }
  static constexpr std::int64_t TicksOf(int year, int month, int day, int hour, int minute, int second,
                                        int millisecond) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 || millisecond > 999)
      throw std::out_of_range("DateTime: a calendar field is out of range");
    return DaysOf(year, month, day) * TicksPerDay + ((hour * 60 + minute) * 60 + second) * TicksPerSecond +
           millisecond * TicksPerMillisecond;
  }

  struct Civil {
    int year;
    int month;
    int day;
  };
  Civil CivilDate() const;

  std::int64_t m_ticks = 0;
  DateTimeKind m_kind = DateTimeKind::Utc;
};

}  // namespace engine
