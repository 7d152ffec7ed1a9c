#include "framework/platform/DeviceServices.h"

#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/device/Haptics.h"
#include "support/PlayerFixture.h"

namespace {

TEST(DeviceServicesTest, SystemTypeIsAlwaysOne) { EXPECT_EQ(DeviceServices::GetSystemType(), 1); }

class DeviceServicesEngineTest : public test::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    engine::Haptics::ClearPlayed();
  }
  void TearDown() override {
    engine::Haptics::ClearPlayed();
    PlayerFixture::TearDown();
  }
};

TEST_F(DeviceServicesEngineTest, TallScreensCountAsNotched) {
  const struct {
    int width, height, notched;
  } cases[] = {{2340, 1080, 1}, {1920, 1080, 0}, {1080, 2340, 1}, {1980, 1000, 1}, {1979, 1000, 0}};
  for (const auto& c : cases) {
    engine::Screen::SetResolution(c.width, c.height, true);
    EXPECT_EQ(DeviceServices::isLiuHaiScreen(), c.notched) << c.width << "x" << c.height;
  }
}

TEST_F(DeviceServicesEngineTest, VibrateAndShakePhoneReachTheHaptics) {
  DeviceServices::Vibrate();
  DeviceServices::ShakePhone(0.8f, 0.4f);
  const auto played = engine::Haptics::Played();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].kind, engine::HapticEffect::Kind::Vibration);
  EXPECT_EQ(played[1].kind, engine::HapticEffect::Kind::Continuous);
  EXPECT_FLOAT_EQ(played[1].intensity, 0.8f);
  EXPECT_FLOAT_EQ(played[1].duration, 0.4f);
  EXPECT_FLOAT_EQ(played[1].sharpness, 0.5f);
}

TEST_F(DeviceServicesEngineTest, ShakePhoneFallsBackToALightImpact) {
  RestartPlayer({{"device", {{"continuousHaptics", false}}}});
  DeviceServices::ShakePhone(0.8f, 0.4f);
  const auto played = engine::Haptics::Played();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].kind, engine::HapticEffect::Kind::Pattern);
  EXPECT_EQ(played[0].pattern, engine::HapticPattern::LightImpact);
}

TEST_F(DeviceServicesEngineTest, ClipboardTextRoundTrips) {
  DeviceServices::SetClipboardText("invite code \xE4\xBD\xA0");
  EXPECT_EQ(DeviceServices::GetClipboardText(), "invite code \xE4\xBD\xA0");
}

}  // namespace
