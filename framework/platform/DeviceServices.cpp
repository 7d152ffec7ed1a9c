/*
 * Passes the scripts' haptic and clipboard calls straight to the engine and works out the
 * tall-screen answer from the current screen size.
 */
#include "framework/platform/DeviceServices.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/core/Screen.h"
#include "engine/device/Clipboard.h"
#include "engine/device/Haptics.h"

int DeviceServices::GetSystemType() { return 1; }

void DeviceServices::Vibrate() { engine::Haptics::Vibrate(); }

void DeviceServices::ShakePhone(float continuousIntensity, float continuousDuration) {
  engine::Haptics::PlayContinuous(continuousIntensity, continuousDuration, 0.5f, engine::HapticPattern::LightImpact);
}

int DeviceServices::isLiuHaiScreen() {
  const std::int64_t width = engine::Screen::width(), height = engine::Screen::height();
  // Sorting the sides makes the answer the same in portrait and landscape. 2340x1080 gives 117000
  // >= 106920, so 1; 1920x1080 gives 96000, so 0.
  const std::int64_t longer = std::max(width, height), shorter = std::min(width, height);
  // longer / shorter >= 1.98, compared exactly in integers.
  return shorter > 0 && longer * 50 >= shorter * 99 ? 1 : 0;
}

void DeviceServices::SetClipboardText(std::string text) { engine::Clipboard::SetText(std::move(text)); }

std::string DeviceServices::GetClipboardText() { return engine::Clipboard::GetText(); }
