/*
 * Turns the running Player's setting text into a BatteryStatus, reading it afresh on each call and
 * comparing it with a fixed table of names.
 */
#include "engine/device/Battery.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Player.h"

namespace engine {

BatteryStatus Battery::status() {
  const Player* player = Player::Current();
  if (!player) return BatteryStatus::Unknown;
  // A missing setting becomes "Unknown", which the table contains, so it is answered without an
  // error.
  const std::string text = player->settings().GetString("device.batteryStatus", "Unknown");
  struct Name {
    const char* text;
    BatteryStatus status;
  };
  constexpr Name names[] = {{"Unknown", BatteryStatus::Unknown},
                            {"Charging", BatteryStatus::Charging},
                            {"Discharging", BatteryStatus::Discharging},
                            {"NotCharging", BatteryStatus::NotCharging},
                            {"Full", BatteryStatus::Full}};
  // The comparison is exact, including case: "full" matches nothing and is logged.
  for (const Name& name : names)
    if (text == name.text) return name.status;
  Debug::LogError("Battery: device.batteryStatus \"" + text + "\" is not a battery state; answering Unknown");
  return BatteryStatus::Unknown;
}

}  // namespace engine
