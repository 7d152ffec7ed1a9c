/*
 * Reads the clock, converts ticks to calendar dates and between UTC and local time, and writes and
 * parses the text form. Ticks are the only stored time; CivilDate derives the date whenever one is
 * needed. Conversions give the C library whole seconds and add the sub-second rest back
 * afterwards, and they hold results within the calendar, whereas AddTicks throws. The fixed clock
 * is one atomic shared by all threads.
 */
#include "engine/system/DateTime.h"

#include <atomic>
#include <cctype>
#include <climits>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {

// INT64_MIN: the clock runs.
std::atomic<std::int64_t> g_fixedUtcTicks{INT64_MIN};

// Rounds towards negative infinity, where plain division rounds towards zero: -1 by 10'000'000
// gives -1, not 0. SplitUnix needs this before 1970, so that the tick before the epoch becomes
// second -1 with rest 9'999'999 and the rest is never negative.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

std::int64_t Clamp(std::int64_t ticks) {
  return ticks < 0 ? 0 : (ticks > DateTime::MaxTicks ? DateTime::MaxTicks : ticks);
}

// Seconds since the C library's epoch for a tick count, and the sub-second rest.
void SplitUnix(std::int64_t ticks, std::time_t& seconds, std::int64_t& rest) {
  const std::int64_t sinceEpoch = ticks - DateTime::UnixEpochTicks;
  seconds = static_cast<std::time_t>(FloorDiv(sinceEpoch, DateTime::TicksPerSecond));
  rest = sinceEpoch - static_cast<std::int64_t>(seconds) * DateTime::TicksPerSecond;
}

// The year must already be within 1..9999, since the constructor throws otherwise. The time of day
// is added by hand because tm_sec may be 60 in a leap second, which the constructor refuses.
std::int64_t TicksOfFields(const std::tm& fields) {
  // Whole days and seconds without the calendar checks: the C library answers normalised fields.
  const DateTime midnight(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, 0, 0, 0, 0, DateTimeKind::Utc);
  return midnight.Ticks() + ((static_cast<std::int64_t>(fields.tm_hour) * 60 + fields.tm_min) * 60 + fields.tm_sec) *
                                DateTime::TicksPerSecond;
}

// A small reader over the text form; every Read* answers false at the first character that does not fit.
class Reader {
 public:
  explicit Reader(std::string_view text) : m_text(text) {}

  // Takes digits greedily up to maxDigits and leaves the rest: with a limit of 2, "123/" yields 12
  // and the following Read('/') fails on the 3. Digits stay consumed on failure, so a false answer
  // has to end the parse.
  bool ReadNumber(int minDigits, int maxDigits, int& value) {
    int digits = 0;
    value = 0;
    while (m_pos < m_text.size() && digits < maxDigits && std::isdigit(static_cast<unsigned char>(m_text[m_pos]))) {
      value = value * 10 + (m_text[m_pos++] - '0');
      ++digits;
    }
    return digits >= minDigits;
  }
  bool Read(char c) {
    if (m_pos >= m_text.size() || m_text[m_pos] != c) return false;
    ++m_pos;
    return true;
  }
  bool ReadSpaces() {
    const std::size_t start = m_pos;
    SkipSpaces();
    return m_pos > start;
  }
  void SkipSpaces() {
    while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos]))) ++m_pos;
  }
  // "AM" or "PM" in any case; true for PM in `pm`.
  bool ReadMeridiem(bool& pm) {
    if (m_pos + 2 > m_text.size()) return false;
    const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(m_text[m_pos])));
    const char second = static_cast<char>(std::toupper(static_cast<unsigned char>(m_text[m_pos + 1])));
    if ((first != 'A' && first != 'P') || second != 'M') return false;
    pm = first == 'P';
    m_pos += 2;
    return true;
  }
  bool AtEnd() const { return m_pos == m_text.size(); }

 private:
  std::string_view m_text;
  std::size_t m_pos = 0;
};

}  // namespace

DateTime DateTime::UtcNow() {
  const std::int64_t fixed = g_fixedUtcTicks.load(std::memory_order_acquire);
  // One load serves both test and use, so another thread's change cannot slip between them. Real
  // ticks are never negative and cannot equal the marker.
  if (fixed != INT64_MIN) return DateTime(fixed, DateTimeKind::Utc);
  const auto sinceEpoch = std::chrono::duration_cast<Duration>(std::chrono::system_clock::now().time_since_epoch());
  return DateTime(UnixEpochTicks + sinceEpoch.count(), DateTimeKind::Utc);
}

void DateTime::SetFixedUtcNow(std::optional<DateTime> utc) {
  g_fixedUtcTicks.store(utc ? utc->Ticks() : INT64_MIN, std::memory_order_release);
}

DateTime::Civil DateTime::CivilDate() const {
  // The inverse of DaysOf, on days counted from 0000-03-01.
  const std::int64_t days = m_ticks / TicksPerDay + 306;
  // An era is 400 years, 146'097 days, after which the leap pattern repeats.
  const std::int64_t era = days / 146'097;
  const std::int64_t dayOfEra = days - era * 146'097;
  // Leap days are taken out before dividing by 365. The last term matters on the final day of an
  // era: 146'096 - 100 + 4 - 1 = 145'999 gives year 399, where 146'000 would give 400.
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1'460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Months count from March as 0, and 153 is the length in days of March to July. Tick 0 has
  // dayOfYear 306: monthIndex is 1'532 / 153 = 10, the day 306 - 306 + 1 = 1, the month 1, and the
  // year moves on from 0 to 1.
  const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  return Civil{year, month, day};
}

int DateTime::Year() const { return CivilDate().year; }
int DateTime::Month() const { return CivilDate().month; }
int DateTime::Day() const { return CivilDate().day; }

DateTime DateTime::AddTicks(std::int64_t ticks) const {
  if ((ticks > 0 && m_ticks > MaxTicks - ticks) || (ticks < 0 && m_ticks < -ticks))
    throw std::out_of_range("DateTime: adding " + std::to_string(ticks) + " ticks leaves 0001-01-01..9999-12-31");
  return DateTime(m_ticks + ticks, m_kind);
}

DateTime DateTime::operator-(Duration duration) const {
  // INT64_MIN has no positive counterpart, so negating it would overflow.
  if (duration.count() == INT64_MIN) throw std::out_of_range("DateTime: the duration is too long");
  return AddTicks(-duration.count());
}

DateTime DateTime::ToLocalTime() const {
  if (m_kind == DateTimeKind::Local) return *this;
  std::time_t seconds;
  std::int64_t rest;
  SplitUnix(m_ticks, seconds, rest);
  std::tm fields{};
  if (localtime_r(&seconds, &fields) == nullptr) return DateTime(m_ticks, DateTimeKind::Local);
  const int year = fields.tm_year + 1900;
  if (year < 1) return DateTime(0, DateTimeKind::Local);
  if (year > 9999) return DateTime(MaxTicks, DateTimeKind::Local);
  return DateTime(Clamp(TicksOfFields(fields) + rest), DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
  if (m_kind == DateTimeKind::Utc) return *this;
  const Civil date = CivilDate();
  std::tm fields{};
  fields.tm_year = date.year - 1900;
  fields.tm_mon = date.month - 1;
  fields.tm_mday = date.day;
  fields.tm_hour = Hour();
  fields.tm_min = Minute();
  fields.tm_sec = Second();
  // Lets the C library decide whether daylight saving time applies at that date.
  fields.tm_isdst = -1;
  // mktime answers -1 both for an error and for the second before the epoch; only a success fills in
  // the weekday.
  fields.tm_wday = -1;
  const std::time_t seconds = std::mktime(&fields);
  if (seconds == static_cast<std::time_t>(-1) && fields.tm_wday == -1) return DateTime(m_ticks, DateTimeKind::Utc);
  const std::int64_t rest = m_ticks % TicksPerSecond;
  const std::int64_t whole = static_cast<std::int64_t>(seconds);
  // Checked in seconds, because multiplying a far-off second count by TicksPerSecond could
  // overflow before Clamp sees it.
  if (whole > (MaxTicks - UnixEpochTicks) / TicksPerSecond) return DateTime(MaxTicks, DateTimeKind::Utc);
  if (whole < -UnixEpochTicks / TicksPerSecond) return DateTime(0, DateTimeKind::Utc);
  return DateTime(Clamp(UnixEpochTicks + whole * TicksPerSecond + rest), DateTimeKind::Utc);
}

std::string DateTime::ToString() const {
  const Civil date = CivilDate();
  const int hour = Hour();
  const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
  char text[40];
  std::snprintf(text, sizeof text, "%d/%d/%04d %d:%02d:%02d %s", date.month, date.day, date.year, hour12, Minute(),
                Second(), hour < 12 ? "AM" : "PM");
  return text;
}

DateTime DateTime::Parse(std::string_view text) {
  Reader reader(text);
  int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
  bool pm = false;
  reader.SkipSpaces();
  const bool read = reader.ReadNumber(1, 2, month) && reader.Read('/') && reader.ReadNumber(1, 2, day) &&
                    reader.Read('/') && reader.ReadNumber(4, 4, year) && reader.ReadSpaces() &&
                    reader.ReadNumber(1, 2, hour) && reader.Read(':') && reader.ReadNumber(2, 2, minute) &&
                    reader.Read(':') && reader.ReadNumber(2, 2, second) && reader.ReadSpaces() &&
                    reader.ReadMeridiem(pm) && (reader.SkipSpaces(), reader.AtEnd());
  // Built piece by piece: g++ 12 misreads `"\"" + std::string(text)` as an overlapping copy (-Wrestrict).
  std::string quoted(1, '"');
  quoted.append(text).push_back('"');
  if (!read) throw DateTimeFormatError("DateTime: " + quoted + " is not of the form M/d/yyyy h:mm:ss tt");
  // Needed before the % 12 below, which would otherwise take 13 AM for 1 AM. There 12 AM becomes
  // 0, 12 PM stays 12 and 1 PM becomes 13.
  if (hour < 1 || hour > 12) throw DateTimeFormatError("DateTime: " + quoted + " has an hour outside 1..12");
  try {
    return DateTime(year, month, day, hour % 12 + (pm ? 12 : 0), minute, second, 0, DateTimeKind::Local);
  } catch (const std::out_of_range&) {
    // Callers see one error type, whether the text misfits or a field is impossible, such as
    // February 30th or minute 60.
    throw DateTimeFormatError("DateTime: " + quoted + " is not a date of the calendar");
  }
}

}  // namespace engine
