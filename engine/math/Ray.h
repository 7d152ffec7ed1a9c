// A half-line: an origin and a unit direction. A zero direction stays zero, and such a ray meets
// nothing.
#pragma once

#include "engine/math/Vector.h"

namespace engine {

struct Ray {
  Ray() = default;
  Ray(Vector3 origin, Vector3 direction) : origin(origin), direction(direction.Normalized()) {}

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }

  Vector3 origin = Vector3::zero;
  Vector3 direction = Vector3::forward;
};

}  // namespace engine
