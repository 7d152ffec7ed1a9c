/*
 * Decides by the signs of three edge cross products: all of one sign, zeros allowed, means inside.
 */
#include "framework/scene/GroundGeometry.h"

#include <algorithm>

namespace ground {

bool InTriangle(double px, double pz, const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c) {
  const double s0 = Side(px, pz, a, b), s1 = Side(px, pz, b, c), s2 = Side(px, pz, c, a);
  // Corners (0,0), (2,2), (4,4) give three zeros for (5,5) too; the bounds then reject it.
  if (s0 == 0 && s1 == 0 && s2 == 0)
    return std::min({a.x, b.x, c.x}) <= px && px <= std::max({a.x, b.x, c.x}) && std::min({a.z, b.z, c.z}) <= pz &&
           pz <= std::max({a.z, b.z, c.z});
  return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
}

}  // namespace ground
