/*
 * Checks Matrix4x4 from its storage layout up through products, TRS, inversion and projection.
 * Matrices are built from known parts and then judged by where they send points and vectors, or by
 * reading the parts back out. The later tests lean on the conventions fixed by the earlier ones:
 * translation in column 3 and the right operand applied first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "MathTestSupport.h"

namespace engine {
namespace {

using test::MatricesNear;
using test::VectorsNear;

TEST(Matrix4x4Layout, IsColumnMajorWithRowColumnAccess) {
  // Translation fills column 3, and the flat index is column * 4 + row, so m[12] is row 0 of
  // column 3. glm also indexes by column first, which makes [3][1] the y offset.
  Matrix4x4 m = Matrix4x4::Translate(Vector3(1, 2, 3));
  EXPECT_EQ(m(0, 3), 1.0f);
  EXPECT_EQ(m(2, 3), 3.0f);
  EXPECT_EQ(m[12], 1.0f);
  EXPECT_EQ(m.m13, 2.0f);
  EXPECT_EQ(m.GetColumn(3), Vector4(1, 2, 3, 1));
  EXPECT_EQ(m.GetRow(0), Vector4(1, 0, 0, 1));
  EXPECT_EQ(m.ToGlm()[3][1], 2.0f);
  EXPECT_EQ(Matrix4x4::FromGlm(m.ToGlm()), m);

  m.SetRow(3, Vector4(4, 5, 6, 7));
  EXPECT_EQ(m.GetColumn(0), Vector4(1, 0, 0, 4));
  m.SetColumn(1, Vector4(9, 9, 9, 9));
  EXPECT_EQ(m(3, 1), 9.0f);
  // Unchecked, row 4 of column 0 would land on flat index 4, which is a valid element of column 1.
  EXPECT_THROW(m(4, 0), std::out_of_range);
  EXPECT_THROW(m.GetColumn(-1), std::out_of_range);
}

TEST(Matrix4x4Compose, ProductAppliesRightOperandFirst) {
  Matrix4x4 move = Matrix4x4::Translate(Vector3(10, 0, 0));
  Matrix4x4 turn = Matrix4x4::Rotate(Quaternion::AngleAxis(90, Vector3::up));
  // Turned first, then moved: forward becomes right, then shifts by 10.
  EXPECT_EQ((move * turn).MultiplyPoint3x4(Vector3::forward), Vector3(11, 0, 0));
  // Moved first, the point is (10, 0, 1); the turn then takes z to x and x to -z.
  EXPECT_EQ((turn * move).MultiplyPoint3x4(Vector3::forward), Vector3(1, 0, -10));
}

TEST(Matrix4x4TRS, ScalesThenRotatesThenTranslates) {
  Matrix4x4 m = Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::AngleAxis(90, Vector3::up), Vector3(2, 3, 4));
  // Scale makes forward (0, 0, 4), the turn makes it (4, 0, 0), and the offset gives (5, 2, 3).
  // MultiplyVector below leaves the offset out.
  EXPECT_EQ(m.MultiplyPoint3x4(Vector3::forward), Vector3(5, 2, 3));
  EXPECT_EQ(m.MultiplyPoint(Vector3::forward), Vector3(5, 2, 3));
  EXPECT_EQ(m.MultiplyVector(Vector3::forward), Vector3(4, 0, 0));
}

TEST(Matrix4x4TRS, InverseRoundTripsAndDecomposes) {
  struct Case {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
  };
  // Scales are all positive: flipping two axes equals a half turn about the third, so with
  // negative scales the split into rotation and scale would be ambiguous.
  const std::vector<Case> cases = {
      {Vector3::zero, Quaternion::identity, Vector3::one},
      {Vector3(1, -2, 3), Quaternion::Euler(10, 20, 30), Vector3(1, 2, 3)},
      {Vector3(-50, 0, 7), Quaternion::Euler(80, 300, 190), Vector3(0.5f, 0.5f, 0.5f)},
      {Vector3(0, 100, 0), Quaternion::AngleAxis(45, Vector3(1, 1, 1)), Vector3(4, 1, 0.25f)},
  };
  for (const Case& c : cases) {
    Matrix4x4 m = Matrix4x4::TRS(c.position, c.rotation, c.scale);
    Matrix4x4 inverse = m.Inverse();
    EXPECT_TRUE(MatricesNear(inverse * m, Matrix4x4::identity, 1e-4f));
    Vector3 point(3, -1, 2);
    EXPECT_TRUE(VectorsNear(inverse.MultiplyPoint3x4(m.MultiplyPoint3x4(point)), point, 1e-4f));
    // Rotation and translation leave volume unchanged, so the determinant is the product of the
    // scales, 6 in the second case.
    EXPECT_NEAR(m.Determinant(), c.scale.x * c.scale.y * c.scale.z, 1e-3f);

    EXPECT_EQ(m.GetPosition(), c.position);
    EXPECT_EQ(m.Rotation(), c.rotation);
    EXPECT_TRUE(VectorsNear(m.LossyScale(), c.scale, 1e-5f));
  }
}

TEST(Matrix4x4TRS, TransposeSwapsRowsAndColumns) {
  Matrix4x4 m = Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::Euler(10, 20, 30), Vector3::one);
  Matrix4x4 t = m.Transpose();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(t.GetRow(i), m.GetColumn(i));
  // A pure rotation's transpose is its inverse.
  Matrix4x4 r = Matrix4x4::Rotate(Quaternion::Euler(10, 20, 30));
  EXPECT_TRUE(MatricesNear(r.Transpose(), r.Inverse(), 1e-5f));
}

TEST(Matrix4x4Projection, MapsNearAndFarPlanesToClipRange) {
  struct Case {
    const char* name;
    Matrix4x4 projection;
    float zNear;
    float zFar;
  };
  const std::vector<Case> cases = {
      {"perspective 60", Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000), 0.3f, 1000},
      {"perspective 90", Matrix4x4::Perspective(90, 1, 1, 10), 1, 10},
      {"ortho", Matrix4x4::Ortho(-5, 5, -3, 3, 0.1f, 50), 0.1f, 50},
  };
  for (const Case& c : cases) {
    // Camera space looks down -z.
    EXPECT_NEAR(c.projection.MultiplyPoint(Vector3(0, 0, -c.zNear)).z, -1.0f, 1e-4f) << c.name;
    EXPECT_NEAR(c.projection.MultiplyPoint(Vector3(0, 0, -c.zFar)).z, 1.0f, 1e-3f) << c.name;
    // Perspective depth is not linear: for planes 1 and 10 the midpoint 5.5 maps to about 0.82, so
    // only the bounds are checked.
    float middle = c.projection.MultiplyPoint(Vector3(0, 0, -(c.zNear + c.zFar) / 2)).z;
    EXPECT_GT(middle, -1.0f) << c.name;
    EXPECT_LT(middle, 1.0f) << c.name;
  }
  // The edge of a 90 degree square frustum lands on the clip edge.
  Vector3 corner = Matrix4x4::Perspective(90, 1, 1, 10).MultiplyPoint(Vector3(2, 2, -2));
  // At depth 2 the half-width is 2 * tan(45) = 2, so x = 2 maps to 1 after the divide by w.
  EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
  EXPECT_NEAR(corner.y, 1.0f, 1e-5f);
  EXPECT_EQ(Matrix4x4::Ortho(-5, 5, -3, 3, 0.1f, 50).MultiplyPoint(Vector3(5, -3, -1)).ToVector2(), Vector2(1, -1));
}

TEST(Matrix4x4Projection, FlipZTakesWorldForwardToCameraForward) {
  EXPECT_EQ(Matrix4x4::FlipZ().MultiplyPoint3x4(Vector3(1, 2, 3)), Vector3(1, 2, -3));
}

}  // namespace
}  // namespace engine
