/*
 * Scales coordinates into protocol integers and back. Both outbound calls go through one per-axis
 * conversion that saturates, while the inbound ones are plain divisions.
 */
#include "framework/net/Vector3SCChange.h"

#include <cmath>
#include <limits>

namespace {

constexpr float kScale = 100000.0f;

int ToProtocol(float value) {
  const float scaled = value * kScale;
  // Tested first because NaN fails both range checks below and would reach the cast, which is
  // undefined for it. For example, 1.5 gives 150000, while 30000 scales to 3e9 and is clamped to
  // 2147483647.
  if (std::isnan(scaled)) return 0;
  // 2^31 is exact in a float; every float below it truncates into the int range.
  if (scaled >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (scaled <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(scaled);
}

}  // namespace

void Vector3SCChange::C2S(const engine::Vector3& v, int& x, int& y, int& z) { C2Sfloat(v.x, v.y, v.z, x, y, z); }

void Vector3SCChange::C2Sfloat(float inx, float iny, float inz, int& x, int& y, int& z) {
  x = ToProtocol(inx);
  // World (1, 2, 3) leaves as (100000, 300000, 200000); S2C swaps the same two axes back.
  y = ToProtocol(inz);
  z = ToProtocol(iny);
}

engine::Vector3 Vector3SCChange::S2C(int x, int y, int z) {
  return engine::Vector3(static_cast<float>(x) / kScale, static_cast<float>(z) / kScale,
                         static_cast<float>(y) / kScale);
}

engine::Vector3 Vector3SCChange::UIS2C(int x, int y, int z, float unit) {
  return engine::Vector3(static_cast<float>(x) / unit, static_cast<float>(y) / unit, static_cast<float>(z) / unit);
}
