/*
 * Answers ray queries by testing each collider in the trigger step's list, one by one, with no
 * spatial index. CastAll filters by liveness and layer, takes a fresh world-space shape, runs the
 * matching sphere or box test and hands each hit within range to a visitor. Raycast's visitor
 * keeps the nearest hit, while RaycastAll's collects them in list order.
 */
#include "engine/physics/Physics.h"

#include <cmath>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/TriggerStep.h"
#include "engine/physics/WorldShape.h"

namespace engine {
namespace {

struct Entry {
  float distance;
  Vector3 normal;
};

// Solves the ray-sphere quadratic with its leading coefficient taken as 1, so the direction must
// be unit length. For radius 1 and a centre 5 ahead, b = -5, c = 24, the discriminant is 1 and the
// distance 4.
std::optional<Entry> HitSphere(const detail::WorldShape& sphere, const Ray& ray) {
  const Vector3 offset = ray.origin - sphere.center;
  const float c = Vector3::Dot(offset, offset) - sphere.radius * sphere.radius;
  if (c < 0.0f) return std::nullopt;  // starts inside
  const float b = Vector3::Dot(offset, ray.direction);
  const float discriminant = b * b - c;
  if (discriminant < 0.0f) return std::nullopt;
  const float distance = -b - std::sqrt(discriminant);
  // The origin is not inside here, so both roots share a sign: a negative near root puts the
  // sphere behind.
  if (distance < 0.0f) return std::nullopt;
  const Vector3 normal = (ray.GetPoint(distance) - sphere.center).Normalized();
  return Entry{distance, normal};
}

// The slab test in the box's own axes.
std::optional<Entry> HitBox(const detail::WorldShape& box, const Ray& ray) {
  const Vector3 offset = ray.origin - box.center;
  float enter = -Mathf::Infinity;
  float exit = Mathf::Infinity;
  Vector3 normal = Vector3::zero;
  for (int axis = 0; axis < 3; ++axis) {
    const float start = Vector3::Dot(offset, box.axes[axis]);
    const float along = Vector3::Dot(ray.direction, box.axes[axis]);
    const float half = box.halfExtents[axis];
    // A ray parallel to this pair of faces never crosses them, and dividing would blow up; it
    // either misses outright or leaves the interval unchanged.
    if (std::fabs(along) < 1e-8f) {
      if (std::fabs(start) > half) return std::nullopt;
      continue;
    }
    float near = (-half - start) / along;
    float far = (half - start) / along;
    // The face met first is the one whose normal points against the ray.
    Vector3 faceNormal = box.axes[axis] * -1.0f;
    // Travelling against the axis meets the positive face first: start 5, along -1, half 1 gives
    // near 6, far 4, swapped.
    if (near > far) {
      std::swap(near, far);
      faceNormal = box.axes[axis];
    }
    if (near > enter) {
      enter = near;
      normal = faceNormal;
    }
    exit = std::fmin(exit, far);
    // The ray leaves one slab before entering another, so it misses.
    if (enter > exit) return std::nullopt;
  }
  if (enter < 0.0f) return std::nullopt;  // starts inside, or the box lies behind
  return Entry{enter, normal};
}

template <class Visit>
void CastAll(const Ray& ray, float maxDistance, int layerMask, Visit visit) {
  // Written negated so that a NaN distance is rejected too.
  if (ray.direction.SqrMagnitude() < 0.5f || !(maxDistance >= 0.0f)) return;
  // A collider's callbacks cannot run here, but copy anyway: the list is the trigger step's.
  const std::vector<Collider*> colliders = detail::AllColliders();
  for (Collider* collider : colliders) {
    if (!collider->IsLive()) continue;
    if ((layerMask & (1 << (collider->gameObject()->layer() & 31))) == 0) continue;
    const detail::WorldShape shape = collider->WorldShape();
    const std::optional<Entry> entry =
        shape.kind == detail::WorldShape::Kind::Box ? HitBox(shape, ray) : HitSphere(shape, ray);
    if (!entry || entry->distance > maxDistance) continue;
    RaycastHit hit;
    hit.point = ray.GetPoint(entry->distance);
    hit.normal = entry->normal;
    hit.distance = entry->distance;
    hit.m_collider = collider;
    visit(hit);
  }
}

}  // namespace

Transform* RaycastHit::transform() const {
  const Collider* hitCollider = collider();
  return hitCollider ? hitCollider->transform() : nullptr;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  hit = RaycastHit{};
  bool found = false;
  CastAll(ray, maxDistance, layerMask, [&](const RaycastHit& candidate) {
    // An empty record's distance is 0, so without `found` no candidate could replace it. Ties keep
    // the earlier collider.
    if (found && candidate.distance >= hit.distance) return;
    hit = candidate;
    found = true;
  });
  return found;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
  std::vector<RaycastHit> hits;
  CastAll(ray, maxDistance, layerMask, [&](const RaycastHit& hit) { hits.push_back(hit); });
  return hits;
}

}  // namespace engine
