// [Vector3SCChange] world positions to and from the protocol's integer coordinates.
#include "framework/net/Vector3SCChange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// The world's z travels as the protocol's y and its y as the protocol's z, each scaled by 100000:
// 2.25 arrives in z as 225000.
TEST(Vector3SCChangeTest, C2SSwapsTheLastTwoAxesAndTruncatesTowardZero) {
  int x = 0, y = 0, z = 0;
  Vector3SCChange::C2S(engine::Vector3(1.5f, 2.25f, -3.000004f), x, y, z);
  EXPECT_EQ(x, 150000);
  EXPECT_EQ(y, -300000);
  EXPECT_EQ(z, 225000);

  // Scaled, these are about 0.99, -0.99 and 100000.9. Rounding to nearest would give 1, -1 and
  // 100001, so the expected values pass only with truncation.
  Vector3SCChange::C2Sfloat(0.0000099f, -0.0000099f, 1.000009f, x, y, z);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 100000);
  EXPECT_EQ(z, 0);
}

TEST(Vector3SCChangeTest, C2SClampsValuesPastTheIntegerRange) {
  struct Case {
    float in;
    int out;
  };
  const float infinity = std::numeric_limits<float>::infinity();
  // 21474.84 scales to about 2147484000, just past kMax at 2147483647, so it must clamp. NaN has
  // no nearest end and becomes 0, while 1000 shows that in-range values pass unclamped.
  const Case cases[] = {
      {21474.84f, kMax}, {30000.0f, kMax},  {infinity, kMax},   {-21474.84f, kMin},
      {-30000.0f, kMin}, {-infinity, kMin}, {std::nanf(""), 0}, {1000.0f, 100000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    // Starting at 1 proves that the NaN row's 0 was written by the call.
    int x = 1, y = 1, z = 1;
    Vector3SCChange::C2Sfloat(c.in, c.in, c.in, x, y, z);
    EXPECT_EQ(x, c.out);
    EXPECT_EQ(y, c.out);
    EXPECT_EQ(z, c.out);
  }
}

TEST(Vector3SCChangeTest, S2CSwapsBackAndUIS2CKeepsTheAxes) {
  const engine::Vector3 world = Vector3SCChange::S2C(150000, 225000, -300000);
  EXPECT_FLOAT_EQ(world.x, 1.5f);
  EXPECT_FLOAT_EQ(world.y, -3.0f);
  EXPECT_FLOAT_EQ(world.z, 2.25f);

  const engine::Vector3 ui = Vector3SCChange::UIS2C(300, -150, 75, 100.0f);
  EXPECT_FLOAT_EQ(ui.x, 3.0f);
  EXPECT_FLOAT_EQ(ui.y, -1.5f);
  EXPECT_FLOAT_EQ(ui.z, 0.75f);
}

}  // namespace
