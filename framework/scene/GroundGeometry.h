// Point tests on the ground plane (world x, world z) shared by the safe areas and the grass shapes.
// Any thread; no state.
#pragma once

#include <algorithm>

#include "engine/math/Vector.h"

namespace ground {

// The side of the ground point (px, pz) from the edge a → b: positive on the left, 0 on its line. In
// double, where the products of float coordinates are exact, so a point on an edge gives exactly 0.
inline double Side(double px, double pz, const engine::Vector3& a, const engine::Vector3& b) {
  return (double(b.x) - a.x) * (pz - a.z) - (double(b.z) - a.z) * (px - a.x);
}

// Whether (px, pz) lies in the triangle a, b, c or on its edges, in either winding. Corners on one
// line hold only the points between them, not the whole line. Inline: the area tests run it for every
// area of a config, thousands of times a frame.
inline bool InTriangle(double px, double pz, const engine::Vector3& a, const engine::Vector3& b,
                       const engine::Vector3& c) {
  const double s0 = Side(px, pz, a, b), s1 = Side(px, pz, b, c), s2 = Side(px, pz, c, a);
  if (s0 == 0 && s1 == 0 && s2 == 0) [[unlikely]]
    return std::min({a.x, b.x, c.x}) <= px && px <= std::max({a.x, b.x, c.x}) && std::min({a.z, b.z, c.z}) <= pz &&
           pz <= std::max({a.z, b.z, c.z});
  return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
}

}  // namespace ground
