// [Ease] the easing functions in the scripts' numbering.
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/AnimationCurve.h"

namespace {

using engine::Ease;
using engine::EvaluateEase;

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOne) {
  for (int number = 0; number < engine::kEaseCount; ++number) {
    const Ease ease = engine::EaseFromNumber(number);
    SCOPED_TRACE(std::string(engine::EaseName(ease)));
    const float start = ease == Ease::INTERNAL_Zero ? 1.0f : 0.0f;
    EXPECT_NEAR(EvaluateEase(ease, 0.0f, 2.0f), start, 1e-5f);
    EXPECT_NEAR(EvaluateEase(ease, 2.0f, 2.0f), 1.0f, 1e-5f);
    // Past the end and with no duration at all, a tween is complete.
    EXPECT_NEAR(EvaluateEase(ease, 3.0f, 2.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(EvaluateEase(ease, 0.0f, 0.0f), 1.0f, 1e-5f);
  }
}

TEST(Ease, KnownValues) {
  struct Case {
    Ease ease;
    float fraction;
    float expected;
  };
  const Case cases[] = {
      {Ease::Unset, 0.5f, 0.75f},  // unset is out-quad
      {Ease::Linear, 0.25f, 0.25f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::InSine, 0.5f, 1.0f - std::cos(3.14159265f / 4.0f)},
      {Ease::OutSine, 0.5f, std::sin(3.14159265f / 4.0f)},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InExpo, 0.5f, std::pow(2.0f, -5.0f)},
      {Ease::InOutExpo, 0.5f, 0.5f},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
      {Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
      {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
      {Ease::InOutBounce, 0.5f, 0.5f},
      {Ease::INTERNAL_Zero, 0.3f, 1.0f},
      {Ease::INTERNAL_Custom, 0.4f, 0.4f},  // without a curve: linear
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(engine::EaseName(c.ease)) + " at " + std::to_string(c.fraction));
    EXPECT_NEAR(EvaluateEase(c.ease, c.fraction * 4.0f, 4.0f), c.expected, 1e-4f);
  }
}

TEST(Ease, OvershootingEasesLeaveTheRangeOnTheWay) {
  float highestBack = 0.0f;
  float highestElastic = 0.0f;
  float lowestInBack = 0.0f;
  for (int i = 1; i < 100; ++i) {
    const float t = static_cast<float>(i) / 100.0f;
    highestBack = std::max(highestBack, EvaluateEase(Ease::OutBack, t, 1.0f));
    highestElastic = std::max(highestElastic, EvaluateEase(Ease::OutElastic, t, 1.0f));
    lowestInBack = std::min(lowestInBack, EvaluateEase(Ease::InBack, t, 1.0f));
  }
  EXPECT_GT(highestBack, 1.05f);
  EXPECT_GT(highestElastic, 1.05f);
  EXPECT_LT(lowestInBack, -0.05f);
}

TEST(Ease, NumberingFollowsTheScripts) {
  struct Case {
    int number;
    const char* name;
  };
  const Case cases[] = {{0, "Unset"},
                        {1, "Linear"},
                        {2, "InSine"},
                        {6, "OutQuad"},
                        {10, "InOutCubic"},
                        {17, "InExpo"},
                        {22, "InOutCirc"},
                        {23, "InElastic"},
                        {28, "InOutBack"},
                        {31, "InOutBounce"},
                        {32, "Flash"},
                        {35, "InOutFlash"},
                        {36, "INTERNAL_Zero"},
                        {37, "INTERNAL_Custom"},
                        // A number no ease has falls back to unset, which eases out-quad.
                        {-1, "Unset"},
                        {38, "Unset"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(engine::EaseName(engine::EaseFromNumber(c.number)), c.name);
  }
  EXPECT_EQ(engine::kEaseCount, 38);
}

TEST(Ease, FlashEasesBlinkToTheEndValue) {
  // Two blinks: at a quarter of the way the value is at the end, at the half way back on the line.
  EXPECT_NEAR(EvaluateEase(Ease::Flash, 0.25f, 1.0f, 2.0f), 1.0f, 1e-5f);
  EXPECT_NEAR(EvaluateEase(Ease::Flash, 0.5f, 1.0f, 2.0f), 0.5f, 1e-5f);
  EXPECT_NEAR(EvaluateEase(Ease::InFlash, 0.5f, 1.0f, 2.0f), 0.25f, 1e-5f);
}

TEST(Ease, CustomEaseFollowsItsCurveOverTheCurvesTimeRange) {
  const engine::AnimationCurve curve = engine::AnimationCurve::Linear(2.0f, 0.0f, 4.0f, 2.0f);
  EXPECT_NEAR(EvaluateEase(Ease::INTERNAL_Custom, 0.5f, 1.0f, engine::kDefaultOvershoot, 0.0f, &curve), 1.0f, 1e-5f);
  EXPECT_NEAR(EvaluateEase(Ease::INTERNAL_Custom, 1.0f, 1.0f, engine::kDefaultOvershoot, 0.0f, &curve), 2.0f, 1e-5f);
}

}  // namespace
