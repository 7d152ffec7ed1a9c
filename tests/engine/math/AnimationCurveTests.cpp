#include <gtest/gtest.h>

#include <vector>

#include "MathTestSupport.h"

namespace engine {
namespace {

struct EvaluateCase {
  const char* name;
  AnimationCurve curve;
  float time;
  float expected;
};

TEST(AnimationCurveEvaluate, InterpolatesAndClamps) {
  const float step = Mathf::Infinity;
  const std::vector<EvaluateCase> cases = {
      {"empty", AnimationCurve(), 0.5f, 0},
      {"single key before", AnimationCurve({Keyframe(1, 7)}), -3, 7},
      {"single key after", AnimationCurve({Keyframe(1, 7)}), 3, 7},
      {"linear midpoint", AnimationCurve::Linear(0, 0, 2, 10), 1, 5},
      {"linear quarter", AnimationCurve::Linear(0, 0, 2, 10), 0.5f, 2.5f},
      {"before first key", AnimationCurve::Linear(1, 3, 2, 10), -100, 3},
      {"after last key", AnimationCurve::Linear(1, 3, 2, 10), 100, 10},
      {"ease midpoint", AnimationCurve::EaseInOut(0, 0, 2, 1), 1, 0.5f},
      // Zero tangents: h01(0.25) = 3/16 - 2/64.
      {"ease quarter", AnimationCurve::EaseInOut(0, 0, 2, 1), 0.5f, 0.15625f},
      {"constant", AnimationCurve::Constant(0, 5, 3), 2, 3},
      // Out-tangent 1 over a segment 2 long contributes h10(0.5) * 2 = 0.25: tangents are slopes
      // per unit time and scale with the segment.
      {"tangent scaled by segment", AnimationCurve({Keyframe(0, 0, 0, 1), Keyframe(2, 0, 0, 0)}), 1, 0.25f},
      {"in-tangent of right key", AnimationCurve({Keyframe(0, 0, 0, 0), Keyframe(2, 0, 1, 0)}), 1, -0.25f},
      {"step holds left value", AnimationCurve({Keyframe(0, 1, 0, step), Keyframe(1, 5)}), 0.99f, 1},
      {"step right key takes over at its time",
       AnimationCurve({Keyframe(0, 1, 0, step), Keyframe(1, 5), Keyframe(2, 0)}), 1, 5},
      {"step from in-tangent", AnimationCurve({Keyframe(0, 1), Keyframe(1, 5, step, 0)}), 0.5f, 1},
      {"inner key exact", AnimationCurve({Keyframe(0, 0), Keyframe(1, 4), Keyframe(2, 0)}), 1, 4},
  };
  for (const EvaluateCase& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.name;
}

TEST(AnimationCurveKeys, StayInTimeOrderAndRejectDuplicateTimes) {
  AnimationCurve curve;
  EXPECT_EQ(curve.AddKey(2, 20), 0);
  EXPECT_EQ(curve.AddKey(0, 0), 0);
  EXPECT_EQ(curve.AddKey(1, 10), 1);
  EXPECT_EQ(curve.AddKey(1, 99), -1);
  ASSERT_EQ(curve.Length(), 3);
  EXPECT_EQ(curve[2].value, 20.0f);

  // Moving the first key past the last re-sorts it.
  EXPECT_EQ(curve.MoveKey(0, Keyframe(3, 30)), 2);
  EXPECT_EQ(curve[0].time, 1.0f);
  EXPECT_EQ(curve[2].value, 30.0f);
  // Onto a taken time: the key keeps its own time but takes the new value.
  EXPECT_EQ(curve.MoveKey(0, Keyframe(2, 15)), 0);
  EXPECT_EQ(curve[0].time, 1.0f);
  EXPECT_EQ(curve[0].value, 15.0f);
  EXPECT_EQ(curve.MoveKey(5, Keyframe(9, 9)), -1);

  EXPECT_TRUE(curve.RemoveKey(1));
  EXPECT_FALSE(curve.RemoveKey(2));
  EXPECT_EQ(curve.Length(), 2);
  EXPECT_THROW(curve[2], std::out_of_range);

  AnimationCurve unsorted({Keyframe(3, 1), Keyframe(1, 2), Keyframe(3, 5)});
  ASSERT_EQ(unsorted.Length(), 2);
  EXPECT_EQ(unsorted[0].time, 1.0f);
  EXPECT_EQ(unsorted[1].value, 1.0f);  // the first key given at a time wins
}

}  // namespace
}  // namespace engine
