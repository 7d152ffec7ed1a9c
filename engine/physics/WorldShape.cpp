#include "engine/physics/WorldShape.h"

#include <cmath>

namespace engine::detail {
namespace {

using Kind = WorldShape::Kind;

// Touching counts as overlapping; this absorbs the rounding of rotated axes on exact contact.
constexpr float kTouch = 1e-5f;

bool SpheresOverlap(const WorldShape& a, const WorldShape& b) {
  const float reach = a.radius + b.radius + kTouch;
  return (a.center - b.center).SqrMagnitude() <= reach * reach;
}

bool BoxSphereOverlap(const WorldShape& box, const WorldShape& sphere) {
  const Vector3 offset = sphere.center - box.center;
  float outside = 0.0f;
  for (int axis = 0; axis < 3; ++axis) {
    const float along = Vector3::Dot(offset, box.axes[axis]);
    const float half = box.halfExtents[axis];
    const float beyond = std::fabs(along) - half;
    if (beyond > 0.0f) outside += beyond * beyond;
  }
  const float reach = sphere.radius + kTouch;
  return outside <= reach * reach;
}

// Half the box's extent along a unit axis.
float Reach(const WorldShape& box, Vector3 axis) {
  float reach = 0.0f;
  for (int k = 0; k < 3; ++k) reach += box.halfExtents[k] * std::fabs(Vector3::Dot(box.axes[k], axis));
  return reach;
}

// Separating axes: the three face normals of each box and the nine edge cross products. Boxes overlap
// exactly when none of them separates the two.
bool BoxesOverlap(const WorldShape& a, const WorldShape& b) {
  const Vector3 offset = b.center - a.center;
  auto separates = [&](Vector3 axis) {
    const float length = axis.Magnitude();
    // Parallel edges give no axis of their own; the face normals already cover that direction.
    if (length < 1e-6f) return false;
    axis = axis / length;
    return std::fabs(Vector3::Dot(offset, axis)) > Reach(a, axis) + Reach(b, axis) + kTouch;
  };
  for (const Vector3& axis : a.axes)
    if (separates(axis)) return false;
  for (const Vector3& axis : b.axes)
    if (separates(axis)) return false;
  for (const Vector3& first : a.axes)
    for (const Vector3& second : b.axes)
      if (separates(Vector3::Cross(first, second))) return false;
  return true;
}

}  // namespace

bool Overlaps(const WorldShape& a, const WorldShape& b) {
  if (a.kind == Kind::Sphere && b.kind == Kind::Sphere) return SpheresOverlap(a, b);
  if (a.kind == Kind::Box && b.kind == Kind::Box) return BoxesOverlap(a, b);
  return a.kind == Kind::Box ? BoxSphereOverlap(a, b) : BoxSphereOverlap(b, a);
}

}  // namespace engine::detail
