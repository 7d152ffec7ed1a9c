/*
 * Pins down the numeric rules of the vector types: tolerant equality, normalizing, interpolation,
 * angles, projection, motion, text and indexing. Many checks compare vectors with their own ==, so
 * the tolerance fixed by the first test is also the precision of the later ones, while scalar
 * results use float comparisons. Small tables run the same input through several overloads, so
 * that the types keep to the same rule.
 */
#include <gtest/gtest.h>

#include <vector>

#include "MathTestSupport.h"

namespace engine {
namespace {

using test::VectorsNear;

TEST(VectorEquality, ToleratesDifferencesBelowOneHundredThousandth) {
  // The limit lies between these pairs: a difference of 5e-6 is equal and one of 2e-5 is not.
  EXPECT_EQ(Vector3(1, 0, 0), Vector3(1.000005f, 0, 0));
  EXPECT_NE(Vector3(1, 0, 0), Vector3(1.00002f, 0, 0));
  EXPECT_EQ(Vector2(3, 4), Vector2(3, 4.000008f));
  EXPECT_NE(Vector4(0, 0, 0, 1), Vector4(0, 0, 0, 1.0001f));
}

TEST(VectorNormalize, GivesZeroForNearZeroVectors) {
  struct Case {
    Vector3 input;
    Vector3 expected;
  };
  // Lengths of 1e-6 and 9e-6 collapse to zero, while 2e-5 is already long enough to be scaled up
  // to a full unit vector.
  const std::vector<Case> cases = {
      {Vector3::zero, Vector3::zero},
      {Vector3(1e-6f, 0, 0), Vector3::zero},
      {Vector3(0, 9e-6f, 0), Vector3::zero},
      {Vector3(0, 0, 2e-5f), Vector3::forward},
      {Vector3(3, 0, 4), Vector3(0.6f, 0, 0.8f)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.input.Normalized(), c.expected) << c.input.x << " " << c.input.y << " " << c.input.z;
    Vector3 inPlace = c.input;
    inPlace.Normalize();
    EXPECT_EQ(inPlace, c.expected);
    // This matches the 3D result only when the conversion leaves w at 0, since another w would add
    // to the length.
    EXPECT_EQ(Vector4::Normalize(c.input.ToVector4()), c.expected.ToVector4());
  }
  EXPECT_EQ(Vector2(0, 1e-6f).Normalized(), Vector2::zero);
  EXPECT_EQ(Vector2(0, -3).Normalized(), Vector2::down);
}

TEST(VectorLerp, ClampsTUnlessUnclamped) {
  struct Case {
    float t;
    Vector3 clamped;
    Vector3 unclamped;
  };
  Vector3 a(0, 0, 0);
  Vector3 b(10, -10, 2);
  // With t = 2 the unclamped result is b doubled, (20, -20, 4), and the clamped one stays at b.
  const std::vector<Case> cases = {
      {-1.0f, a, Vector3(-10, 10, -2)},
      {0.25f, Vector3(2.5f, -2.5f, 0.5f), Vector3(2.5f, -2.5f, 0.5f)},
      {2.0f, b, Vector3(20, -20, 4)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Vector3::Lerp(a, b, c.t), c.clamped) << c.t;
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, c.t), c.unclamped) << c.t;
    EXPECT_EQ(Vector2::Lerp(a.ToVector2(), b.ToVector2(), c.t), c.clamped.ToVector2()) << c.t;
    EXPECT_FLOAT_EQ(Mathf::Lerp(a.x, b.x, c.t), c.clamped.x) << c.t;
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(a.x, b.x, c.t), c.unclamped.x) << c.t;
  }
}

TEST(VectorSlerp, FollowsTheArcAndBlendsLength) {
  // Halfway, the direction has turned 45 of the 90 degrees and the length is (1 + 3) / 2 = 2.
  EXPECT_EQ(Vector3::Slerp(Vector3::forward, Vector3::right * 3.0f, 0.5f),
            Quaternion::AngleAxis(45, Vector3::up) * Vector3::forward * 2.0f);
  EXPECT_EQ(Vector3::Slerp(Vector3::forward, Vector3::right, 5.0f), Vector3::right);
  // Opposite directions still turn through 90 degrees at the midpoint.
  Vector3 half = Vector3::Slerp(Vector3::forward, Vector3::back, 0.5f);
  // Opposite vectors do not fix a plane to turn in, so only the length and the right angle to the
  // start are checked, not the direction.
  EXPECT_NEAR(half.Magnitude(), 1.0f, 1e-5f);
  EXPECT_NEAR(Vector3::Dot(half, Vector3::forward), 0.0f, 1e-5f);
  // A zero end has no direction: plain lerp.
  EXPECT_EQ(Vector3::Slerp(Vector3::zero, Vector3::up, 0.5f), Vector3(0, 0.5f, 0));
}

TEST(VectorAngle, IsZeroWhenEitherVectorIsZero) {
  EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::right), 0.0f);
  EXPECT_EQ(Vector3::Angle(Vector3::up, Vector3::zero), 0.0f);
  EXPECT_EQ(Vector3::SignedAngle(Vector3::zero, Vector3::right, Vector3::up), 0.0f);
  EXPECT_EQ(Vector2::Angle(Vector2::zero, Vector2::zero), 0.0f);
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::up, Vector3(0, 0, 5)), 90.0f);
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::up, Vector3::down), 180.0f);
  // Turning from up to right is clockwise, which counts as negative.
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::up, Vector2::right), -90.0f);
}

TEST(VectorProjection, ProjectsOntoNormalsAndPlanes) {
  Vector3 v(3, 4, 5);
  // The normal need not have unit length: 8 / 4 times (0, 2, 0) gives (0, 4, 0).
  EXPECT_EQ(Vector3::Project(v, Vector3(0, 2, 0)), Vector3(0, 4, 0));
  // A zero normal would mean dividing by zero, so the answer is zero.
  EXPECT_EQ(Vector3::Project(v, Vector3::zero), Vector3::zero);
  EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::up), Vector3(3, 0, 5));
  EXPECT_EQ(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up), Vector3(1, 1, 0));
  EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 0, 10), 2), Vector3(0, 0, 2));
  EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 1, 0), 2), Vector3(0, 1, 0));
}

TEST(VectorMotion, MoveTowardsStopsAtTheTarget) {
  EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, Vector3(10, 0, 0), 3), Vector3(3, 0, 0));
  EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, Vector3(10, 0, 0), 30), Vector3(10, 0, 0));
  // With no distance to cover there is no direction to divide out, and the result must still be
  // the target.
  EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, Vector3::zero, 1), Vector3::zero);
  // The angle and the length have separate limits: 45 degrees of turn, and 0.5 added to a length
  // of 1.
  EXPECT_EQ(Vector3::RotateTowards(Vector3::forward, Vector3::right * 2.0f, Mathf::PI / 4, 0.5f),
            Quaternion::AngleAxis(45, Vector3::up) * Vector3::forward * 1.5f);
}

TEST(VectorMotion, SmoothDampConvergesWithoutOvershoot) {
  Vector3 position;
  Vector3 velocity;
  Vector3 target(10, 0, -5);
  // The velocity is carried from frame to frame by the call itself, so the same variable goes in
  // each time. 600 frames make 10 seconds, over thirty smoothing times.
  for (int frame = 0; frame < 600; ++frame) {
    position = Vector3::SmoothDamp(position, target, velocity, 0.3f, Mathf::Infinity, 1.0f / 60);
    // The target lies above the start in x but below it in z, so an overshoot shows on opposite
    // sides.
    ASSERT_LE(position.x, target.x + 1e-4f) << "frame " << frame;
    ASSERT_GE(position.z, target.z - 1e-4f) << "frame " << frame;
  }
  EXPECT_TRUE(VectorsNear(position, target, 1e-3f));
  // The speed cap holds back a far target.
  Vector3 capped;
  // Speed left over from the first run would otherwise feed into this one.
  velocity = Vector3::zero;
  for (int frame = 0; frame < 60; ++frame) {
    capped = Vector3::SmoothDamp(capped, Vector3(1000, 0, 0), velocity, 0.1f, 5.0f, 1.0f / 60);
  }
  // Sixty frames are one second, so a cap of 5 units per second allows about 5 units.
  EXPECT_LE(capped.x, 5.0f + 1e-3f);
}

TEST(VectorText, PrintsOneDecimalInParentheses) {
  EXPECT_EQ(Vector3(1, 2, 3).ToString(), "(1.0, 2.0, 3.0)");
  EXPECT_EQ(Vector2(-0.26f, 10.06f).ToString(), "(-0.3, 10.1)");
  // A value that rounds to zero must print without a minus sign.
  EXPECT_EQ(Vector4(0, -0.01f, 0, 1).ToString(), "(0.0, 0.0, 0.0, 1.0)");
  EXPECT_EQ(Quaternion::identity.ToString(), "(0.0, 0.0, 0.0, 1.0)");
}

TEST(VectorIndexing, ReadsAndWritesComponentsAndRejectsOthers) {
  Vector3 v(1, 2, 3);
  v[2] = 7;
  EXPECT_EQ(v[0], 1.0f);
  EXPECT_EQ(v.z, 7.0f);
  EXPECT_THROW(v[3], std::out_of_range);
  EXPECT_THROW(Vector2()[-1], std::out_of_range);
}

}  // namespace
}  // namespace engine
