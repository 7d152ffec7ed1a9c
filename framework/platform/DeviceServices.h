// The phone's own services the scripts use: haptics, the clipboard and facts about the screen. Main
// thread, except the clipboard, which any thread may use.
#pragma once

#include <string>

class DeviceServices {
 public:
  static int GetSystemType();
  static void Vibrate();
  // A continuous haptic effect of that intensity and duration with sharpness 0.5, or the light-impact
  // pattern on devices without continuous haptics.
  static void ShakePhone(float continuousIntensity, float continuousDuration);
  // 1 when the screen's longer side is at least 1.98 times its shorter side (a tall notched screen).
  static int isLiuHaiScreen();
  static void SetClipboardText(std::string text);
  static std::string GetClipboardText();
};
