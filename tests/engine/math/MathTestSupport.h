// Shared by the math tests: failure messages print full precision, since ToString's one decimal
// would show two vectors that differ by 1e-4 as the same.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/math/Math.h"

namespace engine {

inline void PrintTo(Vector2 v, std::ostream* out) { *out << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(Vector3 v, std::ostream* out) { *out << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(Vector4 v, std::ostream* out) {
  *out << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline void PrintTo(Quaternion q, std::ostream* out) {
  *out << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(Color c, std::ostream* out) {
  *out << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
inline void PrintTo(const Matrix4x4& m, std::ostream* out) {
  for (int row = 0; row < 4; ++row) PrintTo(m.GetRow(row), out);
}

}  // namespace engine

namespace engine::test {

// Element-wise closeness for results of longer float chains (inverse, projection) where the
// vectors' own 1e-5 equality is too strict.
inline ::testing::AssertionResult MatricesNear(const Matrix4x4& a, const Matrix4x4& b, float tolerance) {
  for (int i = 0; i < 16; ++i) {
    if (std::fabs(a[i] - b[i]) > tolerance) {
      return ::testing::AssertionFailure() << "element " << i << " differs: " << a[i] << " vs " << b[i] << "\n"
                                           << ::testing::PrintToString(a) << "\nvs\n"
                                           << ::testing::PrintToString(b);
    }
  }
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult VectorsNear(Vector3 a, Vector3 b, float tolerance) {
  if (Vector3::Distance(a, b) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ::testing::PrintToString(a) << " vs " << ::testing::PrintToString(b);
}

}  // namespace engine::test
