// Point tests on the ground plane (world x, world z) shared by the safe areas and the grass shapes.
// Any thread; no state.
#pragma once

#include "engine/math/Vector.h"

namespace ground {

// The side of the ground point (px, pz) from the edge a → b: positive on the left, 0 on its line. In
// double, where the products of float coordinates are exact, so a point on an edge gives exactly 0.
inline double Side(double px, double pz, const engine::Vector3& a, const engine::Vector3& b) {
  return (double(b.x) - a.x) * (pz - a.z) - (double(b.z) - a.z) * (px - a.x);
}

// Whether (px, pz) lies in the triangle a, b, c or on its edges, in either winding. Corners on one
// line hold only the points between them, not the whole line.
bool InTriangle(double px, double pz, const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c);

}  // namespace ground
