/*
 * Checks the scalar helpers at inputs where a plain formula goes astray: angles across 0/360,
 * negative times, rounding ties, equal bounds and values below one. Most tests walk a table and
 * name the input on failure. The SmoothDamp test instead carries position and velocity from one
 * frame to the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "MathTestSupport.h"

namespace engine {
namespace {

TEST(MathfAngles, DeltaAngleIsShortestSignedDifference) {
  struct Case {
    float current;
    float target;
    float expected;
  };
  // Results lie above -180 and up to 180, so a half turn reads as +180 from either side. 350 to 10
  // is -340, which wraps to 20.
  const std::vector<Case> cases = {
      {0, 90, 90}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, -180, 180}, {720, 45, 45}, {-30, 30, 60},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.expected, 1e-4f) << c.current << " -> " << c.target;
  }
  // The result is not wrapped: 350 + 20 * 0.5 stays 360 instead of becoming 0.
  EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 50), 10.0f, 1e-4f);
}

// PingPong has a period of twice the length: 4 is on the way back at 6 - 4 = 2, and -1 wraps to 5,
// giving 1.
TEST(MathfWrapping, RepeatAndPingPongStayInRange) {
  struct Case {
    float t;
    float repeat;
    float pingPong;
  };
  // length 3
  const std::vector<Case> cases = {{0, 0, 0}, {1, 1, 1}, {4, 1, 2}, {-1, 2, 1}, {6, 0, 0}, {7.5f, 1.5f, 1.5f}};
  for (const Case& c : cases) {
    EXPECT_NEAR(Mathf::Repeat(c.t, 3), c.repeat, 1e-5f) << c.t;
    EXPECT_NEAR(Mathf::PingPong(c.t, 3), c.pingPong, 1e-5f) << c.t;
  }
}

TEST(MathfInterpolation, EdgeCasesOfTheScalarHelpers) {
  // Equal bounds would divide by zero, so the answer is fixed at 0.
  EXPECT_EQ(Mathf::InverseLerp(5, 5, 7), 0.0f);
  EXPECT_EQ(Mathf::InverseLerp(0, 10, 15), 1.0f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 0, 2.5f), 0.75f);
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
  EXPECT_EQ(Mathf::SmoothStep(0, 10, 2), 10.0f);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
  EXPECT_EQ(Mathf::MoveTowards(0, 10, 4), 4.0f);
  EXPECT_EQ(Mathf::MoveTowards(0, 10, 40), 10.0f);
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
}

TEST(MathfRounding, RoundsTiesToEvenAndFloorsNegatives) {
  EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
  EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
  EXPECT_EQ(Mathf::RoundToInt(-2.6f), -3);
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
}

TEST(MathfPowers, ClosestAndNextPowerOfTwo) {
  struct Case {
    int value;
    int closest;
    int next;
    bool isPower;
  };
  // Ties go up: 6 is as near to 4 as to 8 and gives 8. Zero and negatives give 1 without counting
  // as powers.
  const std::vector<Case> cases = {
      {-5, 1, 1, false}, {0, 1, 1, false}, {1, 1, 1, true},    {3, 4, 4, false},
      {5, 4, 8, false},  {6, 8, 8, false}, {64, 64, 64, true}, {100, 128, 128, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.value), c.closest) << c.value;
    EXPECT_EQ(Mathf::NextPowerOfTwo(c.value), c.next) << c.value;
    EXPECT_EQ(Mathf::IsPowerOfTwo(c.value), c.isPower) << c.value;
  }
}

TEST(MathfSmoothDamp, ReachesTheTargetWithoutOvershootAndHonoursTheSpeedCap) {
  float position = 0;
  float velocity = 0;
  float previous = 0;
  for (int frame = 0; frame < 300; ++frame) {
    position = Mathf::SmoothDamp(position, 10, velocity, 0.5f, Mathf::Infinity, 1.0f / 30);
    ASSERT_LE(position, 10.0f);
    ASSERT_GE(position, previous);
    previous = position;
  }
  EXPECT_NEAR(position, 10.0f, 1e-3f);

  position = 0;
  // Velocity left from the first run would carry into this one.
  velocity = 0;
  // Thirty frames make one second, so a cap of 2 units per second allows at most 2 units.
  for (int frame = 0; frame < 30; ++frame) position = Mathf::SmoothDamp(position, 100, velocity, 0.2f, 2, 1.0f / 30);
  EXPECT_LE(position, 2.0f + 1e-3f);
  // No time passes: nothing moves.
  EXPECT_EQ(Mathf::SmoothDamp(position, 100, velocity, 0.2f, 2, 0), position);
}

}  // namespace
}  // namespace engine
