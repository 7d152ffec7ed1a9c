/*
 * Registers each collider from construction to destruction through AddCollider and RemoveCollider,
 * whether or not it is enabled. IsLive tells if it takes part right now, and WorldShape is worked
 * out from the Transform at every call, so a moved object needs no update.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/TriggerStep.h"
#include "engine/physics/WorldShape.h"

namespace engine {
namespace {

Vector3 Abs(Vector3 v) { return Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }

}  // namespace

// The derived part does not exist yet, so AddCollider must not call WorldShape, which is still
// pure virtual here; the same holds for RemoveCollider in the destructor.
Collider::Collider() { detail::AddCollider(*this); }

Collider::~Collider() { detail::RemoveCollider(*this); }

bool Collider::IsLive() const {
  const GameObject* object = gameObject();
  return m_enabled && object && object->activeInHierarchy() && !IsBeingDestroyed() && !object->IsBeingDestroyed();
}

detail::WorldShape BoxCollider::WorldShape() const {
  detail::WorldShape shape;
  shape.kind = detail::WorldShape::Kind::Box;
  const Transform* pose = transform();
  shape.center = pose->TransformPoint(center);
  const Quaternion rotation = pose->rotation();
  shape.axes[0] = rotation * Vector3::right;
  shape.axes[1] = rotation * Vector3::up;
  shape.axes[2] = rotation * Vector3::forward;
  // The axes come from the rotation alone, so the scale goes into the extents: size 2 under scale
  // -3 gives 6 × 0.5 = 3.
  shape.halfExtents = Abs(Vector3::Scale(size, pose->lossyScale())) * 0.5f;
  return shape;
}

detail::WorldShape SphereCollider::WorldShape() const {
  detail::WorldShape shape;
  shape.kind = detail::WorldShape::Kind::Sphere;
  const Transform* pose = transform();
  shape.center = pose->TransformPoint(center);
  const Vector3 scale = Abs(pose->lossyScale());
  // The shape stays a sphere under uneven scale: radius 0.5 with scale (1, -4, 2) gives 0.5 × 4 =
  // 2.
  shape.radius = std::fabs(radius) * std::fmax(scale.x, std::fmax(scale.y, scale.z));
  return shape;
}

void RegisterPhysicsComponents() {
  ComponentRegistry::Register<BoxCollider>()
      .Field("isTrigger", &BoxCollider::isTrigger)
      .Field("center", &BoxCollider::center)
      .Field("size", &BoxCollider::size);
  ComponentRegistry::Register<SphereCollider>()
      .Field("isTrigger", &SphereCollider::isTrigger)
      .Field("center", &SphereCollider::center)
      .Field("radius", &SphereCollider::radius);
}

}  // namespace engine
