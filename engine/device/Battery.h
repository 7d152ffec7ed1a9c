// The battery's state. A headless run has no battery: the state is the running Player's setting
// "device.batteryStatus" ("Unknown", "Charging", "Discharging", "NotCharging" or "Full"); Unknown when
// the setting or the Player is missing, and, with an error naming the text, for any other text.
// Main thread only.
#pragma once

namespace engine {

enum class BatteryStatus { Unknown, Charging, Discharging, NotCharging, Full };

class Battery {
 public:
  static BatteryStatus status();
};

}  // namespace engine
