#include "framework/core/TimeStamps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "support/PlayerFixture.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;

class TimeStampsTest : public ::testing::Test {
 protected:
  void TearDown() override { DateTime::SetFixedUtcNow(std::nullopt); }
};

TEST_F(TimeStampsTest, TimeStampRoundsHalvesToEven) {
  const struct {
    std::int64_t ticksSinceEpoch;
    std::int64_t seconds;
    std::int64_t milliseconds;
  } cases[] = {
      {15'000'000, 2, 1'500},  // 00:00:01.5
      {25'000'000, 2, 2'500},  // 00:00:02.5
      {25'000'001, 3, 2'500},
      {5'000, 0, 0},   // half a millisecond, to the even 0
      {15'000, 0, 2},  // one and a half milliseconds
      {-15'000'000, -2, -1'500},
      {-5'000'000, 0, -500},
  };
  for (const auto& c : cases) {
    DateTime::SetFixedUtcNow(DateTime(DateTime::UnixEpochTicks + c.ticksSinceEpoch));
    EXPECT_EQ(TimeStamps::GetTimeStamp(true), c.seconds) << c.ticksSinceEpoch;
    EXPECT_EQ(TimeStamps::GetTimeStamp(false), c.milliseconds) << c.ticksSinceEpoch;
  }
}

TEST_F(TimeStampsTest, DefaultTimeIsTheUnixEpochInUtc) {
  EXPECT_EQ(TimeStamps::defaultTime.Ticks(), DateTime::UnixEpochTicks);
  EXPECT_EQ(TimeStamps::defaultTime.Kind(), DateTimeKind::Utc);
}

TEST_F(TimeStampsTest, GetDateTimeAddsMillisecondsToTheEpochInUtc) {
  EXPECT_EQ(TimeStamps::GetDateTime(0), TimeStamps::defaultTime);
  const DateTime time = TimeStamps::GetDateTime(1'700'000'000'123);
  EXPECT_EQ(time.Kind(), DateTimeKind::Utc);
  EXPECT_EQ(time, DateTime(2023, 11, 14, 22, 13, 20, 123, DateTimeKind::Utc));
  EXPECT_EQ(TimeStamps::GetDateTime(-1'000), DateTime(1969, 12, 31, 23, 59, 59, 0, DateTimeKind::Utc));
  for (std::int64_t time : {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min(),
                            std::int64_t{-62'135'596'800'001}, std::int64_t{253'402'300'800'000}})
    EXPECT_THROW(TimeStamps::GetDateTime(time), std::out_of_range) << time;
}

TEST_F(TimeStampsTest, DateTimeTextRoundTrips) {
  const DateTime time(2024, 7, 4, 18, 30, 5, 0, DateTimeKind::Utc);
  const std::string text = TimeStamps::DateTimeToString(time);
  EXPECT_EQ(text, "7/4/2024 6:30:05 PM");
  EXPECT_EQ(TimeStamps::StringToDateTime(text), time);
  EXPECT_THROW(TimeStamps::StringToDateTime("not a date"), engine::DateTimeFormatError);
}

class MakeTimeCounterTest : public test::PlayerFixture {};

TEST_F(MakeTimeCounterTest, TimeCounterHasAnEndTimeOnlyWhenOneIsGiven) {
  const TimeCounter withEnd = TimeStamps::MakeTimeCounter(5.0f);
  const TimeCounter withoutEnd = TimeStamps::MakeTimeCounter(0.0f);
  const TimeCounter negative = TimeStamps::MakeTimeCounter(-3.0f);
  player().RunFrame(0.25f);
  EXPECT_FLOAT_EQ(withEnd.GetEndTime(), 4.75f);
  EXPECT_FLOAT_EQ(withoutEnd.GetEndTime(), -0.25f);
  EXPECT_FLOAT_EQ(negative.GetEndTime(), -0.25f);
}

}  // namespace
