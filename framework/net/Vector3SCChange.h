// Positions between the world and the game protocol, which stores them as integers in units of
// 1/100,000 with the second and third axes swapped. Exported to the scripts.
#pragma once

#include "engine/math/Vector.h"

class Vector3SCChange {
 public:
  // x = v.x, y = v.z, z = v.y, each × 100,000 in single precision and truncated toward zero. A value past
  // the protocol's integer range is clamped to it, and NaN reads as 0.
  static void C2S(const engine::Vector3& v, int& x, int& y, int& z);
  static void C2Sfloat(float inx, float iny, float inz, int& x, int& y, int& z);
  // (x, z, y) / 100,000.
  static engine::Vector3 S2C(int x, int y, int z);
  // (x, y, z) / unit, not swapped: the UI's coordinates keep their axes.
  static engine::Vector3 UIS2C(int x, int y, int z, float unit);
};
