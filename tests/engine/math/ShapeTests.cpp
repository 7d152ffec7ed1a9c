/*
 * Checks how rectangles and boxes treat their borders, resize and grow, using numbers small enough
 * to work out by hand. The edge and growth tests run as chains on one object, so an expectation
 * there depends on the calls before it and the order must be kept. The two shapes differ at the
 * border: Rect leaves out its maximum edges and needs shared area to overlap, while Bounds counts
 * its faces as inside and touching boxes as intersecting.
 */
#include <gtest/gtest.h>

#include <vector>

#include "MathTestSupport.h"

namespace engine {
namespace {

TEST(RectContains, IncludesMinimumEdgesAndExcludesMaximumEdges) {
  struct Case {
    Vector2 point;
    bool inside;
  };
  Rect r(10, 20, 30, 40);
  // The maximum edges lie at x = 10 + 30 = 40 and y = 20 + 40 = 60, so points on them are outside.
  const std::vector<Case> cases = {
      {Vector2(25, 40), true},  {Vector2(10, 20), true},    {Vector2(40, 40), false},
      {Vector2(25, 60), false}, {Vector2(9.9f, 30), false}, {Vector2(39.9f, 59.9f), true},
  };
  for (const Case& c : cases) EXPECT_EQ(r.Contains(c.point), c.inside) << c.point.ToString();

  // Negative sizes describe the same area from the opposite corner, and it only answers when the
  // second argument is true.
  Rect inverted(40, 60, -30, -40);
  EXPECT_FALSE(inverted.Contains(Vector2(25, 40)));
  EXPECT_TRUE(inverted.Contains(Vector2(25, 40), true));
}

TEST(RectOverlaps, NeedsSharedInteriorNotJustAnEdge) {
  Rect r(0, 0, 10, 10);
  EXPECT_TRUE(r.Overlaps(Rect(5, 5, 10, 10)));
  EXPECT_TRUE(r.Overlaps(Rect(2, 2, 1, 1)));
  EXPECT_FALSE(r.Overlaps(Rect(10, 0, 5, 5)));
  EXPECT_FALSE(r.Overlaps(Rect(0, -5, 10, 5)));
  EXPECT_TRUE(r.Overlaps(Rect(12, 12, -5, -5), true));
}

TEST(RectEdges, SettersMoveOneEdgeAndKeepTheOther) {
  Rect r = Rect::MinMaxRect(1, 2, 11, 22);
  EXPECT_EQ(r, Rect(1, 2, 10, 20));
  r.SetXMin(3);
  EXPECT_EQ(r, Rect(3, 2, 8, 20));
  r.SetYMax(12);
  EXPECT_EQ(r, Rect(3, 2, 8, 10));
  r.SetYMin(0);
  EXPECT_EQ(r.YMax(), 12.0f);
  r.SetXMax(5);
  EXPECT_EQ(r.XMin(), 3.0f);
  EXPECT_EQ(r.Size(), Vector2(2, 12));
  // Centring keeps the size (2, 12), so the corner lands at minus half of it.
  r.SetCenter(Vector2::zero);
  EXPECT_EQ(r, Rect(-1, -6, 2, 12));
  EXPECT_EQ(r.ToString(), "(x:-1.0, y:-6.0, width:2.0, height:12.0)");
}

TEST(BoundsEncapsulate, GrowsJustEnoughToHoldPointsAndBoxes) {
  Bounds b(Vector3::zero, Vector3(2, 2, 2));
  EXPECT_EQ(b.extents, Vector3::one);
  // Only the maximum x moves, from 1 to 3, which shifts the centre to (3 - 1) / 2 = 1.
  b.Encapsulate(Vector3(3, 0, 0));
  EXPECT_EQ(b.Min(), Vector3(-1, -1, -1));
  EXPECT_EQ(b.Max(), Vector3(3, 1, 1));
  EXPECT_EQ(b.center, Vector3(1, 0, 0));
  b.Encapsulate(Vector3(0, 0, 0));  // already inside
  EXPECT_EQ(b.Max(), Vector3(3, 1, 1));
  b.Encapsulate(Bounds(Vector3(0, -5, 0), Vector3(1, 1, 1)));
  EXPECT_EQ(b.Min(), Vector3(-1, -5.5f, -1));
  // The amount is added to the whole size, so a face moves out by half of it: -5.5 becomes -6.5.
  b.Expand(2);
  EXPECT_EQ(b.Min(), Vector3(-2, -6.5f, -2));
}

TEST(BoundsContains, CountsFacesAsInside) {
  struct Case {
    Vector3 point;
    bool inside;
    float sqrDistance;
  };
  Bounds b;
  b.SetMinMax(Vector3(0, 0, 0), Vector3(4, 2, 2));
  // The last point misses by 3, 4 and 3 on the three axes: 9 + 16 + 9 = 34.
  const std::vector<Case> cases = {
      {Vector3(1, 1, 1), true, 0},  {Vector3(4, 2, 2), true, 0},   {Vector3(0, 0, 0), true, 0},
      {Vector3(5, 1, 1), false, 1}, {Vector3(-1, 3, 1), false, 2}, {Vector3(7, 6, -3), false, 34},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(b.Contains(c.point), c.inside) << c.point.ToString();
    EXPECT_FLOAT_EQ(b.SqrDistance(c.point), c.sqrDistance) << c.point.ToString();
  }
  EXPECT_EQ(b.ClosestPoint(Vector3(7, 6, -3)), Vector3(4, 2, 0));
  EXPECT_EQ(b.ClosestPoint(Vector3(1, 1, 1)), Vector3(1, 1, 1));
}

TEST(BoundsIntersects, TouchingBoxesIntersect) {
  Bounds a(Vector3::zero, Vector3(2, 2, 2));
  EXPECT_TRUE(a.Intersects(Bounds(Vector3(2, 0, 0), Vector3(2, 2, 2))));
  EXPECT_TRUE(a.Intersects(Bounds(Vector3(0.5f, 0.5f, 0.5f), Vector3(0.1f, 0.1f, 0.1f))));
  EXPECT_FALSE(a.Intersects(Bounds(Vector3(0, 2.1f, 0), Vector3(2, 2, 2))));
}

}  // namespace
}  // namespace engine
