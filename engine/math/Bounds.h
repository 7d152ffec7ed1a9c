// An axis-aligned box given by its centre and extents (half its size).
#pragma once

#include <iosfwd>
#include <string>

#include "engine/math/Vector.h"

namespace engine {

struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  // Takes the full size, as authored content and callers think in sizes.
  constexpr Bounds(Vector3 center, Vector3 size) : center(center), extents(size * 0.5f) {}

  constexpr Vector3 Size() const { return extents * 2.0f; }
  void SetSize(Vector3 value);
  constexpr Vector3 Min() const { return center - extents; }
  constexpr Vector3 Max() const { return center + extents; }
  // Each moves one corner and keeps the other.
  void SetMin(Vector3 value);
  void SetMax(Vector3 value);
  void SetMinMax(Vector3 min, Vector3 max);

  // Grows the box just enough to hold the point or box.
  void Encapsulate(Vector3 point);
  void Encapsulate(const Bounds& other);
  // Grows the size (not the extents) by amount on every axis.
  void Expand(float amount);
  void Expand(Vector3 amount);

  // Faces count as inside.
  bool Contains(Vector3 point) const;
  // Touching boxes intersect.
  bool Intersects(const Bounds& other) const;
  // The point itself when inside, else the nearest point on the surface.
  Vector3 ClosestPoint(Vector3 point) const;
  // Squared distance from the point to the box, 0 inside.
  float SqrDistance(Vector3 point) const;

  std::string ToString() const;
};

// Approximate, with the tolerance of Vector3 equality.
constexpr bool operator==(const Bounds& a, const Bounds& b) { return a.center == b.center && a.extents == b.extents; }
constexpr bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }
std::ostream& operator<<(std::ostream& out, const Bounds& b);

}  // namespace engine
