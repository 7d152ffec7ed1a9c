/*
 * Starts the player with different device settings and checks the battery state that
 * Battery::status then reports.
 */
#include "engine/device/Battery.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/PlayerFixture.h"

namespace {

using engine::Battery;
using engine::BatteryStatus;

class BatteryTest : public test::PlayerFixture {};

TEST_F(BatteryTest, TheStateIsTheRunsSetting) {
  struct Case {
    nlohmann::json settings;
    BatteryStatus status;
  };
  // With no device settings at all the state is Unknown.
  const Case cases[] = {
      {nlohmann::json::object(), BatteryStatus::Unknown},
      {{{"device", {{"batteryStatus", "Charging"}}}}, BatteryStatus::Charging},
      {{{"device", {{"batteryStatus", "Discharging"}}}}, BatteryStatus::Discharging},
      {{{"device", {{"batteryStatus", "NotCharging"}}}}, BatteryStatus::NotCharging},
      {{{"device", {{"batteryStatus", "Full"}}}}, BatteryStatus::Full},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings.dump());
    // The state belongs to a run, so each case needs a player started with its own settings.
    RestartPlayer(c.settings);
    EXPECT_EQ(Battery::status(), c.status);
  }
  // Names match by exact case: the lower-case spelling gives Unknown and a log message quoting the
  // value.
  RestartPlayer({{"device", {{"batteryStatus", "charging"}}}});
  EXPECT_EQ(Battery::status(), BatteryStatus::Unknown);
  EXPECT_TRUE(log().Contains("device.batteryStatus \"charging\" is not a battery state"));
}

}  // namespace
