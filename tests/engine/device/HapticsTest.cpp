/*
 * Plays haptic effects and reads back, through Haptics::Played, what was recorded for them. A
 * continuous effect is recorded with clamped parameters, replaced by its fallback pattern, or
 * refused with an error, depending on the device setting and its values. The record is shared
 * state, so the fixture empties it before and after each test.
 */
#include "engine/device/Haptics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "support/PlayerFixture.h"

namespace {

using engine::HapticEffect;
using engine::HapticPattern;
using engine::Haptics;

class HapticsTest : public test::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    Haptics::ClearPlayed();
  }
  void TearDown() override {
    Haptics::ClearPlayed();
    PlayerFixture::TearDown();
  }
};

TEST_F(HapticsTest, VibrateRecordsOneVibration) {
  Haptics::Vibrate();
  const auto played = Haptics::Played();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].kind, HapticEffect::Kind::Vibration);
}

TEST_F(HapticsTest, ContinuousEffectKeepsItsParametersClampedToTheirRanges) {
  // These values are within range and must come back unchanged. In the next call 1.5 is clamped to
  // 1 and -0.2 to 0, while the duration of 2 is kept, as it is not limited to 1.
  Haptics::PlayContinuous(0.75f, 0.3f, 0.5f, HapticPattern::LightImpact);
  Haptics::PlayContinuous(1.5f, 2.0f, -0.2f, HapticPattern::LightImpact);
  const auto played = Haptics::Played();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].kind, HapticEffect::Kind::Continuous);
  EXPECT_FLOAT_EQ(played[0].intensity, 0.75f);
  EXPECT_FLOAT_EQ(played[0].duration, 0.3f);
  EXPECT_FLOAT_EQ(played[0].sharpness, 0.5f);
  EXPECT_FLOAT_EQ(played[1].intensity, 1.0f);
  EXPECT_FLOAT_EQ(played[1].duration, 2.0f);
  EXPECT_FLOAT_EQ(played[1].sharpness, 0.0f);
}

TEST_F(HapticsTest, DeviceWithoutContinuousHapticsPlaysTheFallbackPattern) {
  RestartPlayer({{"device", {{"continuousHaptics", false}}}});
  EXPECT_FALSE(Haptics::SupportsContinuous());
  // The last argument is the fallback, and it alone is recorded here; with continuous haptics it
  // goes unused.
  Haptics::PlayContinuous(0.75f, 0.3f, 0.5f, HapticPattern::HeavyImpact);
  const auto played = Haptics::Played();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].kind, HapticEffect::Kind::Pattern);
  EXPECT_EQ(played[0].pattern, HapticPattern::HeavyImpact);
}

TEST_F(HapticsTest, ContinuousHapticsAreAssumedWhenTheSettingIsMissing) { EXPECT_TRUE(Haptics::SupportsContinuous()); }

TEST_F(HapticsTest, UnplayableContinuousEffectIsRefusedWithAnError) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  // Each row has one bad value. A duration must be finite and above zero, and a NaN is refused
  // where a merely out-of-range intensity or sharpness would be clamped.
  const struct {
    float intensity, duration, sharpness;
  } cases[] = {{0.5f, 0.0f, 0.5f}, {0.5f, -1.0f, 0.5f}, {0.5f, nan, 0.5f},
               {nan, 1.0f, 0.5f},  {0.5f, 1.0f, nan},   {0.5f, infinity, 0.5f}};
  for (const auto& c : cases) Haptics::PlayContinuous(c.intensity, c.duration, c.sharpness, HapticPattern::LightImpact);
  EXPECT_TRUE(Haptics::Played().empty());
  // One error for each refused call, six in all.
  EXPECT_EQ(ErrorCount("Haptics: continuous effect"), std::size(cases));
}

TEST_F(HapticsTest, RecordKeepsOnlyTheLatestEffects) {
  // Fills the record to its limit. The effect after that must push out the oldest entry, so the
  // size stays the same and the new effect is last.
  for (std::size_t i = 0; i < Haptics::MaxRecorded; ++i) Haptics::Vibrate();
  Haptics::PlayContinuous(0.5f, 1.0f, 0.5f, HapticPattern::LightImpact);
  const auto played = Haptics::Played();
  ASSERT_EQ(played.size(), Haptics::MaxRecorded);
  EXPECT_EQ(played.back().kind, HapticEffect::Kind::Continuous);
}

}  // namespace
