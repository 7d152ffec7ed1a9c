/*
 * Checks a calendar time that is held as a count of ticks from the start of year 1 together with a
 * kind, UTC or local. The tests go from fields to ticks and back, then through the text form and
 * its parser, and then through conversions between the kinds. Comparison looks at the ticks alone,
 * so tests that care about the kind check it separately. The time zone and the fixed clock are
 * state of the whole process, and the tests that change them put them back before they end.
 */
#include "engine/system/DateTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using engine::DateTime;
using engine::DateTimeFormatError;
using engine::DateTimeKind;

constexpr DateTimeKind kUtc = DateTimeKind::Utc;

TEST(DateTimeTest, CalendarFieldsAndTicksAgree) {
  // 9,999 ticks remain above the last row because a millisecond is 10,000 ticks and 999 is the
  // last whole one. The year 2000 row falls on a leap day.
  const struct {
    int year, month, day, hour, minute, second, millisecond;
    std::int64_t ticks;
  } cases[] = {
      {1, 1, 1, 0, 0, 0, 0, 0},
      {1970, 1, 1, 0, 0, 0, 0, 621'355'968'000'000'000},
      {2000, 2, 29, 13, 45, 30, 250, 630'874'287'302'500'000},
      {9999, 12, 31, 23, 59, 59, 999, DateTime::MaxTicks - 9'999},
  };
  for (const auto& c : cases) {
    const DateTime time(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond, kUtc);
    EXPECT_EQ(time.Ticks(), c.ticks) << c.year << "-" << c.month << "-" << c.day;
    const DateTime back(c.ticks, kUtc);
    EXPECT_EQ(back.Year(), c.year);
    EXPECT_EQ(back.Month(), c.month);
    EXPECT_EQ(back.Day(), c.day);
    EXPECT_EQ(back.Hour(), c.hour);
    EXPECT_EQ(back.Minute(), c.minute);
    EXPECT_EQ(back.Second(), c.second);
    EXPECT_EQ(back.Millisecond(), c.millisecond);
  }
  // Compiles only while the constructor and Ticks() can be evaluated at compile time.
  static_assert(DateTime(1970, 1, 1, 0, 0, 0, 0, kUtc).Ticks() == DateTime::UnixEpochTicks);
}

TEST(DateTimeTest, EveryDayOfALeapCycleRoundTripsThroughItsFields) {
  DateTime day(1999, 12, 31, 0, 0, 0, 0, kUtc);
  // The day is advanced before it is checked, so the run starts at 1 January 2000. Its 1,465 days
  // cover the 1,461 of four years and end on 4 January 2004.
  for (int i = 0; i < 366 * 4 + 1; ++i) {
    day = day + DateTime::Duration(DateTime::TicksPerDay);
    EXPECT_EQ(DateTime(day.Year(), day.Month(), day.Day(), 0, 0, 0, 0, kUtc), day) << day.ToString();
  }
}

TEST(DateTimeTest, ValuesOutsideTheCalendarAreRefused) {
  EXPECT_THROW(DateTime(-1), std::out_of_range);
  EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), std::out_of_range);
  // 1900 divides by 100 but not by 400, so it has no 29 February, while 2000 has one.
  EXPECT_THROW(DateTime(1900, 2, 29, 0, 0, 0, 0, kUtc), std::out_of_range);
  EXPECT_THROW(DateTime(2023, 4, 31, 0, 0, 0, 0, kUtc), std::out_of_range);
  EXPECT_THROW(DateTime(0, 1, 1, 0, 0, 0, 0, kUtc), std::out_of_range);
  EXPECT_THROW(DateTime(2023, 1, 1, 24, 0, 0, 0, kUtc), std::out_of_range);
  EXPECT_THROW(DateTime(DateTime::MaxTicks).AddTicks(1), std::out_of_range);
  // 5 - 6 would be -1 and is refused; 5 - 5 lands on 0, the lowest valid value.
  EXPECT_THROW(DateTime(5).AddTicks(-6), std::out_of_range);
  EXPECT_EQ(DateTime(5).AddTicks(-5).Ticks(), 0);
}

TEST(DateTimeTest, TextFormIsMonthDayYearWithA12HourClock) {
  const struct {
    DateTime time;
    const char* text;
  } cases[] = {
      {DateTime(1970, 1, 1, 0, 0, 0, 0, kUtc), "1/1/1970 12:00:00 AM"},
      {DateTime(1999, 12, 31, 12, 0, 0, 0, kUtc), "12/31/1999 12:00:00 PM"},
      {DateTime(2024, 3, 9, 13, 5, 9, 999, kUtc), "3/9/2024 1:05:09 PM"},
      {DateTime(1, 1, 1, 11, 59, 59, 0, kUtc), "1/1/0001 11:59:59 AM"},
  };
  // Hours 0 and 12 both print as 12, told apart by AM and PM. Month, day and hour have no leading
  // zero, the year has four digits, and the 999 milliseconds are dropped, not rounded up.
  for (const auto& c : cases) EXPECT_EQ(c.time.ToString(), c.text);
}

TEST(DateTimeTest, ParseReadsTheTextFormAsLocalTime) {
  const DateTime parsed = DateTime::Parse("  3/9/2024 1:05:09 pm ");
  EXPECT_EQ(parsed.Kind(), DateTimeKind::Local);
  // The kinds differ here, but equality ignores them: this compares the clock reading, with no
  // zone shift applied.
  EXPECT_EQ(parsed, DateTime(2024, 3, 9, 13, 5, 9, 0, kUtc));
  EXPECT_EQ(DateTime::Parse("01/01/1970 12:00:00 AM").Ticks(), DateTime::UnixEpochTicks);
  EXPECT_EQ(DateTime::Parse("2/29/2000 12:30:00 PM").ToString(), "2/29/2000 12:30:00 PM");
}

TEST(DateTimeTest, ParseRefusesEverythingElse) {
  // The hour must be 1 to 12 with AM or PM after it, the year needs four digits and may not be 0,
  // and nothing may follow the text. The day is checked against its month, which rules out 30
  // February.
  for (const char* text :
       {"", "garbage", "13/1/2020 1:00:00 AM", "2/30/2020 1:00:00 AM", "1/1/2020 0:00:00 AM", "1/1/2020 13:00:00 PM",
        "1/1/2020 1:00:00", "1/1/2020 1:00:00 XM", "1/1/20 1:00:00 AM", "1/1/2020 1:00:00 AM and more",
        "1/1/2020 1:60:00 AM", "1/1/2020 1:00:60 AM", "1/1/2020", "2020-01-01 01:00:00", "1/1/0000 1:00:00 AM"}) {
    EXPECT_THROW(DateTime::Parse(text), DateTimeFormatError) << '"' << text << '"';
  }
  try {
    DateTime::Parse("13/1/2020 1:00:00 AM");
  } catch (const DateTimeFormatError& error) {
    EXPECT_NE(std::string(error.what()).find("13/1/2020 1:00:00 AM"), std::string::npos);
  }
}

TEST(DateTimeTest, MomentsCompareByTicksWhateverTheirKind) {
  const DateTime utc(1000, DateTimeKind::Utc), local(1000, DateTimeKind::Local);
  EXPECT_EQ(utc, local);
  EXPECT_LT(DateTime(999), utc);
  EXPECT_EQ((DateTime(1500) - utc).count(), 500);
  // Adding a duration keeps the kind of the left side.
  EXPECT_EQ((utc + DateTime::Duration(7)).Kind(), DateTimeKind::Utc);
}

// Runs the conversions in a fixed zone and puts the process's zone back afterwards.
class DateTimeZoneTest : public ::testing::Test {
 protected:
  // tzset makes the C library read TZ again; without it a conversion could still use the previous
  // zone.
  void UseZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }
  void SetUp() override {
    // Copied into a string, since the pointer from getenv may stop being valid once setenv
    // replaces the variable.
    if (const char* zone = std::getenv("TZ")) m_saved = zone;
  }
  void TearDown() override {
    if (m_saved)
      setenv("TZ", m_saved->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  // Empty when TZ was not set at all, which is not the same as set to an empty text: TearDown then
  // removes the variable.
  std::optional<std::string> m_saved;
};

TEST_F(DateTimeZoneTest, LocalAndUniversalTimeFollowTheZoneRules) {
  // Central European time: one hour ahead in winter, two in summer.
  UseZone("CET-1CEST,M3.5.0,M10.5.0/3");
  // The July row crosses midnight into the next day. The 1969 row lies before the Unix epoch, at
  // -3601 seconds, so negative times must convert too. The 125 milliseconds must survive both
  // ways.
  const struct {
    DateTime utc;
    DateTime local;
  } cases[] = {
      {DateTime(2024, 1, 15, 10, 30, 0, 125, kUtc), DateTime(2024, 1, 15, 11, 30, 0, 125, DateTimeKind::Local)},
      {DateTime(2024, 7, 15, 23, 0, 0, 0, kUtc), DateTime(2024, 7, 16, 1, 0, 0, 0, DateTimeKind::Local)},
      {DateTime(1969, 12, 31, 22, 59, 59, 0, kUtc), DateTime(1969, 12, 31, 23, 59, 59, 0, DateTimeKind::Local)},
  };
  for (const auto& c : cases) {
    const DateTime local = c.utc.ToLocalTime();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(local, c.local) << local.ToString();
    const DateTime utc = c.local.ToUniversalTime();
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(utc, c.utc) << utc.ToString();
  }
  // Converting to the kind a value already has changes nothing.
  const DateTime local(2024, 1, 15, 11, 30, 0, 0, DateTimeKind::Local);
  EXPECT_EQ(local.ToLocalTime(), local);
}

TEST_F(DateTimeZoneTest, ConversionsNearTheCalendarsEndsStayInsideIt) {
  // In this notation the sign is what must be added to get UTC, so -5 is five hours ahead. Local
  // time would pass the last tick and is held there; with +5 it would fall below 0 and is held at
  // 0.
  UseZone("AAA-5");
  EXPECT_EQ(DateTime(DateTime::MaxTicks, kUtc).ToLocalTime().Ticks(), DateTime::MaxTicks);
  UseZone("AAA+5");
  EXPECT_EQ(DateTime(0, kUtc).ToLocalTime().Ticks(), 0);
}

TEST(DateTimeClockTest, FixedClockIsWhatUtcNowAndNowRead) {
  const DateTime moment(2030, 6, 1, 8, 0, 0, 500, kUtc);
  DateTime::SetFixedUtcNow(moment);
  EXPECT_EQ(DateTime::UtcNow(), moment);
  EXPECT_EQ(DateTime::UtcNow().Kind(), kUtc);
  EXPECT_EQ(DateTime::Now(), moment.ToLocalTime());
  EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);

  // Hands the clock back to the system. The checks above do not stop the test when they fail, so
  // this line is still reached.
  DateTime::SetFixedUtcNow(std::nullopt);
  const auto system =
      std::chrono::duration_cast<DateTime::Duration>(std::chrono::system_clock::now().time_since_epoch());
  const auto drift = (DateTime::UtcNow() - DateTime(DateTime::UnixEpochTicks + system.count())).count();
  // A minute of tolerance, as the two clocks are read one after the other.
  EXPECT_LT(std::abs(drift), 60 * DateTime::TicksPerSecond);
}

}  // namespace
