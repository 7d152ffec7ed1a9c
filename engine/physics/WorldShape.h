// Engine-internal: the world-space shapes of colliders and the one overlap test between them. Shapes
// that only touch overlap, so a trigger whose face meets another collider's reports it.
#pragma once

#include "engine/math/Math.h"

namespace engine::detail {

struct WorldShape {
  enum class Kind { Box, Sphere };

  Kind kind = Kind::Sphere;
  Vector3 center = Vector3::zero;
  // Box: unit axes of the box in world space and half its size along each.
  Vector3 axes[3] = {Vector3::right, Vector3::up, Vector3::forward};
  Vector3 halfExtents = Vector3::zero;
  // Sphere.
  float radius = 0.0f;
};

bool Overlaps(const WorldShape& a, const WorldShape& b);

}  // namespace engine::detail
