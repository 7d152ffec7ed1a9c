// Colliders: a box or a sphere on a GameObject, placed by its Transform. A collider marked as a
// trigger reports, in the fixed step, when it starts or stops overlapping another collider (see
// TriggerStep.h); there are no rigid bodies, so nothing is pushed apart and a trigger needs no body to
// report. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

namespace detail {
struct WorldShape;
}

class Collider : public Component {
 public:
  ~Collider() override;

  // A disabled collider, or one whose object is inactive in the hierarchy, overlaps nothing.
  bool enabled() const { return m_enabled; }
  void SetEnabled(bool enabled) { m_enabled = enabled; }
  // Takes part in the trigger step: enabled, on an object active in the hierarchy, not being destroyed.
  bool IsLive() const;

  // The collider's world shape now, from the Transform's pose and scale.
  virtual detail::WorldShape WorldShape() const = 0;

  // Authored (ComponentRegistry): "isTrigger", "center".
  bool isTrigger = false;
  // In the object's local space.
  Vector3 center = Vector3::zero;

 protected:
  Collider();

 private:
  bool m_enabled = true;
};

class BoxCollider final : public Collider {
  ENGINE_COMPONENT(BoxCollider)

 public:
  detail::WorldShape WorldShape() const override;

  // Local size along the object's axes; authored as "size". Negative sizes count as their magnitude.
  Vector3 size = Vector3::one;
};

class SphereCollider final : public Collider {
  ENGINE_COMPONENT(SphereCollider)

 public:
  detail::WorldShape WorldShape() const override;

  // Authored as "radius"; scaled by the largest axis of the object's world scale.
  float radius = 0.5f;
};

// Lets content name BoxCollider and SphereCollider with their fields. Once, at start-up.
void RegisterPhysicsComponents();

}  // namespace engine
