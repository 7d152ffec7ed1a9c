// Ray casts against the box and sphere colliders. A collider is hit when it is live (enabled, on an
// object active in the hierarchy, not being destroyed) and its object's layer is in the mask; triggers
// are hit like any other collider. A ray that starts inside a shape does not hit that shape: its
// surface faces away from the ray. Main thread only.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector.h"

namespace engine {

class Collider;
class Transform;

struct RaycastHit {
  Vector3 point = Vector3::zero;
  // The surface normal at the point, unit length, facing the ray.
  Vector3 normal = Vector3::zero;
  float distance = 0.0f;
  // Null in an empty hit record, or once the collider is destroyed.
  Collider* collider() const { return m_collider.Get(); }
  Transform* transform() const;

  Ref<Collider> m_collider;
};

class Physics {
 public:
  static constexpr int DefaultRaycastLayers = -1;

  // The nearest hit within maxDistance; `hit` is left empty when nothing is hit.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                      int layerMask = DefaultRaycastLayers);
  // Every collider hit within maxDistance, once each, in no promised order.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                            int layerMask = DefaultRaycastLayers);
};

}  // namespace engine
