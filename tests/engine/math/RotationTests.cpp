/*
 * Fixes the rotation conventions first (turning sense, product order, Euler order) and then holds
 * Euler readback, look rotations, interpolation and inverses to them. Most checks turn a vector
 * and compare where it lands, so they test the rotation itself and not how it is stored.
 * Quaternion equality treats q and -q as the same rotation, and many comparisons depend on that.
 */
#include <gtest/gtest.h>

#include <vector>

#include "MathTestSupport.h"

namespace engine {
namespace {

using test::VectorsNear;

// One turn: input is the vector before it, expected the vector after it, and angle is in degrees.
struct AxisCase {
  float angle;
  Vector3 axis;
  Vector3 input;
  Vector3 expected;
};

TEST(QuaternionConventions, PositiveAngleAxisTurnsLeftHanded) {
  // Positive quarter turns follow the cycle x to y to z to x: about up, z goes to x; about
  // forward, x goes to y; about right, y goes to z, which sends forward to down.
  const std::vector<AxisCase> cases = {
      {90, Vector3::up, Vector3::forward, Vector3::right},
      {90, Vector3::right, Vector3::forward, Vector3::down},
      {90, Vector3::forward, Vector3::right, Vector3::up},
      {-90, Vector3::up, Vector3::forward, Vector3::left},
      {180, Vector3::up, Vector3::forward, Vector3::back},
      // The axis need not be unit length.
      {90, Vector3(0, 5, 0), Vector3::forward, Vector3::right},
      // A zero axis is no rotation at all.
      {90, Vector3::zero, Vector3::forward, Vector3::forward},
  };
  for (const AxisCase& c : cases) {
    EXPECT_EQ(Quaternion::AngleAxis(c.angle, c.axis) * c.input, c.expected)
        << c.angle << " degrees about " << c.axis.ToString();
  }
}

TEST(QuaternionConventions, CrossProductAndSignedAngleAgreeWithRotationSense) {
  EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
  // The sign follows the given axis: forward cross right is up, so this turn counts as positive
  // about up.
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.0f);
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90.0f);
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f);
}

TEST(QuaternionConventions, ProductAppliesRightOperandFirst) {
  Quaternion yaw = Quaternion::AngleAxis(90, Vector3::up);
  Quaternion pitch = Quaternion::AngleAxis(90, Vector3::right);
  Vector3 v = Vector3::forward;
  EXPECT_EQ((yaw * pitch) * v, yaw * (pitch * v));
  // forward pitched down stays down under yaw; the other order would give right.
  EXPECT_EQ((yaw * pitch) * v, Vector3::down);
  // Yaw takes forward to right first, and pitch about the right axis then leaves it there.
  EXPECT_EQ((pitch * yaw) * v, Vector3::right);
}

TEST(QuaternionConventions, EulerAppliesZThenXThenY) {
  struct Case {
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
  };
  // In the first three rows swapping the two quarter turns would land elsewhere: on right, left
  // and forward respectively. Row two turns up to left about z, then left to forward about y.
  const std::vector<Case> cases = {
      {Vector3(90, 90, 0), Vector3::forward, Vector3::down},  // x before y
      {Vector3(0, 90, 90), Vector3::up, Vector3::forward},    // z before y
      {Vector3(90, 0, 90), Vector3::up, Vector3::left},       // z before x
      {Vector3(0, 90, 0), Vector3::forward, Vector3::right},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Quaternion::Euler(c.euler) * c.input, c.expected) << c.euler.ToString();
  }
}

TEST(QuaternionEuler, RoundTripsThroughEulerAngles) {
  // The expected field is read only when canonical is set; the other rows are checked by rotation
  // alone.
  struct Case {
    Vector3 input;
    // Where the angles do not alias, the exact numbers that come back.
    bool canonical;
    Vector3 expected;
  };
  // Canonical rows keep x within 90 degrees of level, and each angle comes back in 0 to 360: -30
  // reads as 330 and 370 as 10. Beyond that range (120, 10, 20) is the same rotation as (60, 190,
  // 200).
  const std::vector<Case> cases = {
      {Vector3(0, 0, 0), true, Vector3(0, 0, 0)},
      {Vector3(30, 45, 60), true, Vector3(30, 45, 60)},
      {Vector3(-30, 0, 0), true, Vector3(330, 0, 0)},
      {Vector3(10, 370, -20), true, Vector3(10, 10, 340)},
      {Vector3(80, 200, 300), true, Vector3(80, 200, 300)},
      {Vector3(-85, -170, 359), true, Vector3(275, 190, 359)},
      {Vector3(0, 180, 0), true, Vector3(0, 180, 0)},
      // x beyond 90 reads back as the same rotation with y and z turned half round.
      {Vector3(120, 10, 20), false, Vector3()},
      {Vector3(200, 0, 0), false, Vector3()},
      // Straight up and down: y and z share an axis, only the rotation survives.
      {Vector3(90, 30, 40), false, Vector3()},
      {Vector3(-90, 30, 40), false, Vector3()},
  };
  for (const Case& c : cases) {
    Quaternion q = Quaternion::Euler(c.input);
    Vector3 back = q.EulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f) << c.input.ToString();
      // The strict bound matters because a tiny negative angle plus 360 can round to exactly 360
      // in float.
      EXPECT_LT(back[i], 360.0f) << c.input.ToString();
    }
    // Comparing rotations works even where the angles are not unique: at x = 90 only y - z counts,
    // so (90, 30, 40) equals (90, 350, 0).
    EXPECT_EQ(Quaternion::Euler(back), q) << c.input.ToString() << " read back as " << back.ToString();
    if (c.canonical) {
      EXPECT_TRUE(VectorsNear(back, c.expected, 1e-3f)) << c.input.ToString();
    }
  }
}

TEST(QuaternionAngleAxis, ToAngleAxisRecoversAngleAndAxis) {
  float angle = 0;
  Vector3 axis;
  Quaternion::AngleAxis(70, Vector3(1, 1, 0)).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 70.0f, 1e-3f);
  EXPECT_EQ(axis, Vector3(1, 1, 0).Normalized());

  // Any axis fits a zero turn, so only its length is checked. Dividing by the sine of the half
  // angle would be 0 / 0 here.
  Quaternion::identity.ToAngleAxis(angle, axis);
  EXPECT_EQ(angle, 0.0f);
  EXPECT_FLOAT_EQ(axis.Magnitude(), 1.0f);
}

// Neither vector has to be unit length, and up need not be perpendicular to forward; it only
// selects the roll.
struct LookCase {
  Vector3 forward;
  Vector3 up;
};

TEST(QuaternionLookRotation, PointsForwardAndKeepsUpOnItsSide) {
  const std::vector<LookCase> cases = {
      {Vector3::forward, Vector3::up},
      {Vector3::right, Vector3::up},
      {Vector3(1, 2, 3), Vector3::up},
      {Vector3(0, -1, 1), Vector3::up},
      {Vector3(-4, 0, -1), Vector3(0, 1, 1)},
      // Up parallel to forward: any roll will do, but forward must still be right.
      {Vector3::up, Vector3::up},
      {Vector3(0, -3, 0), Vector3::up},
  };
  for (const LookCase& c : cases) {
    Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    EXPECT_EQ(q * Vector3::forward, c.forward.Normalized()) << c.forward.ToString();
    Vector3 rotatedUp = q * Vector3::up;
    // The resulting up is perpendicular to forward, so it generally differs from the requested
    // one.
    EXPECT_NEAR(Vector3::Dot(rotatedUp, c.forward.Normalized()), 0.0f, 1e-5f);
    // With parallel inputs the cross product vanishes and there is no requested side to test.
    if (Vector3::Cross(c.up, c.forward).SqrMagnitude() > 1e-6f) {
      // Up lies in the plane spanned by forward and the requested up, on the requested side.
      EXPECT_NEAR(Vector3::Dot(rotatedUp, Vector3::Cross(c.forward, c.up)), 0.0f, 1e-4f) << c.forward.ToString();
      // The plane check alone would also accept an upside-down roll. For forward (0, -1, 1) the
      // right answer is about (0, 0.71, 0.71), whose dot with up is positive.
      EXPECT_GT(Vector3::Dot(rotatedUp, c.up), 0.0f) << c.forward.ToString();
    }
  }
}

// A zero vector has no direction to face and cannot be normalized.
TEST(QuaternionLookRotation, ZeroForwardGivesIdentity) {
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero), Quaternion::identity);
}

TEST(QuaternionLookRotation, AgreesWithMatrixLookAt) {
  const std::vector<LookCase> cases = {
      {Vector3(1, 2, 3), Vector3::up}, {Vector3(0, 0, -2), Vector3::up}, {Vector3(-1, 0.5f, 0), Vector3(1, 1, 0)}};
  Vector3 from(4, -2, 7);
  for (const LookCase& c : cases) {
    // LookAt takes a target point, not a direction, hence from + forward. The matrix maps local
    // space to world space, so its position is the viewer's own.
    Matrix4x4 look = Matrix4x4::LookAt(from, from + c.forward, c.up);
    EXPECT_EQ(look.GetPosition(), from);
    EXPECT_EQ(look.MultiplyVector(Vector3::forward), c.forward.Normalized());
    EXPECT_EQ(look.Rotation(), Quaternion::LookRotation(c.forward, c.up));
  }
}

TEST(QuaternionFromToRotation, TurnsFromOntoToIncludingOpposites) {
  // Up to down has a zero cross product, so it gives no axis; any perpendicular one will do, and
  // the test checks only where the vector lands. The last pair shows that length is ignored.
  const std::vector<std::pair<Vector3, Vector3>> cases = {{Vector3::forward, Vector3::right},
                                                          {Vector3(1, 2, 3), Vector3(-3, 0, 1)},
                                                          {Vector3::up, Vector3::down},
                                                          {Vector3::forward, Vector3::forward * 4.0f}};
  for (const auto& [from, to] : cases) {
    EXPECT_EQ(Quaternion::FromToRotation(from, to) * from.Normalized(), to.Normalized()) << from.ToString();
  }
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero, Vector3::up), Quaternion::identity);
}

TEST(QuaternionInterpolation, ClampsTAndTakesTheShortWay) {
  Quaternion a = Quaternion::identity;
  Quaternion b = Quaternion::AngleAxis(90, Vector3::up);
  EXPECT_EQ(Quaternion::Slerp(a, b, 2.0f), b);
  EXPECT_EQ(Quaternion::Lerp(a, b, -1.0f), a);
  EXPECT_EQ(Quaternion::Slerp(a, b, 0.5f), Quaternion::AngleAxis(45, Vector3::up));
  // Unclamped, t = 2 carries the 90 degree turn on to 180.
  EXPECT_EQ(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::AngleAxis(180, Vector3::up));

  // -b is the same rotation; halfway must still be 45 degrees, not the long way round.
  Quaternion negB(-b.x, -b.y, -b.z, -b.w);
  // The dot of a and negB is about -0.71; a negative dot means one side must be negated before
  // blending.
  EXPECT_EQ(Quaternion::Slerp(a, negB, 0.5f), Quaternion::AngleAxis(45, Vector3::up));
  // At the halfway point symmetry makes a normalized Lerp agree with Slerp; at other values of t
  // the two can differ.
  EXPECT_EQ(Quaternion::Lerp(a, negB, 0.5f), Quaternion::AngleAxis(45, Vector3::up));
}

TEST(QuaternionInterpolation, RotateTowardsStepsByAtMostTheDelta) {
  Quaternion to = Quaternion::AngleAxis(90, Vector3::right);
  Quaternion step = Quaternion::RotateTowards(Quaternion::identity, to, 30);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, step), 30.0f, 1e-2f);
  // A step of 120 exceeds the 90 degrees left, so the result stops at the target.
  EXPECT_EQ(Quaternion::RotateTowards(Quaternion::identity, to, 120), to);
}

TEST(QuaternionInverse, UndoesTheRotationAndComparesSignFree) {
  Quaternion q = Quaternion::Euler(10, 20, 30);
  Vector3 v(1, -2, 5);
  EXPECT_EQ(Quaternion::Inverse(q) * (q * v), v);
  EXPECT_EQ(q * Quaternion::Inverse(q), Quaternion::identity);
  EXPECT_EQ(q, Quaternion(-q.x, -q.y, -q.z, -q.w));
  // One degree apart, the two have a dot of cos(0.5 degrees), about 0.99996, so an equality
  // tolerance on the dot looser than about 4e-5 would merge them.
  EXPECT_NE(q, Quaternion::Euler(10, 20, 31));
  EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(10, 20, 31)), 1.0f, 1e-2f);
}

}  // namespace
}  // namespace engine
