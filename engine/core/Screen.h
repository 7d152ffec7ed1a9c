// The display the client pretends to draw on: its size, density, full-screen flag and sleep timeout.
// Main thread only.
#pragma once

#include "engine/core/Settings.h"

namespace engine {

// Values for Screen::SetSleepTimeout besides a positive number of seconds.
struct SleepTimeout {
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
};

class Screen {
 public:
  // Settings: "screen.width", "screen.height" (1280x720), "screen.dpi" (320), "screen.fullScreen" (true:
  // an Android client owns the whole display), "screen.sleepTimeout" (SystemSetting).
  static void Configure(const Settings& settings);

  static int width();
  static int height();
  static float dpi();
  static bool fullScreen();
  static void SetFullScreen(bool fullScreen);

  // Non-positive sizes are an error and change nothing.
  static void SetResolution(int width, int height, bool fullScreen);

  static int sleepTimeout();
  // Seconds, or one of the SleepTimeout values; anything else is an error and changes nothing.
  static void SetSleepTimeout(int timeout);
};

}  // namespace engine
