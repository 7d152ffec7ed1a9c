/*
 * Edits and tests a box through its minimum and maximum corners, which are derived from the stored
 * centre and extents. Moving a corner or encapsulating a point ends in SetMinMax, which turns
 * corners back into the stored form. SqrDistance builds on ClosestPoint.
 */
#include "engine/math/Bounds.h"

#include <ostream>

namespace engine {

void Bounds::SetSize(Vector3 value) { extents = value * 0.5f; }

void Bounds::SetMin(Vector3 value) { SetMinMax(value, Max()); }
void Bounds::SetMax(Vector3 value) { SetMinMax(Min(), value); }

void Bounds::SetMinMax(Vector3 min, Vector3 max) {
  // For min 2 and max 6 on an axis, extents become 2 and the centre 4.
  extents = (max - min) * 0.5f;
  center = min + extents;
}

void Bounds::Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
  Encapsulate(other.Min());
  Encapsulate(other.Max());
}

// Half goes to each side: a size of 4 expanded by 1 becomes 5, with extents 2.5.
void Bounds::Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
void Bounds::Expand(Vector3 amount) { extents += amount * 0.5f; }

bool Bounds::Contains(Vector3 point) const {
  Vector3 min = Min();
  Vector3 max = Max();
  return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y && point.z >= min.z &&
         point.z <= max.z;
}

bool Bounds::Intersects(const Bounds& other) const {
  Vector3 min = Min();
  Vector3 max = Max();
  Vector3 otherMin = other.Min();
  Vector3 otherMax = other.Max();
  return min.x <= otherMax.x && max.x >= otherMin.x && min.y <= otherMax.y && max.y >= otherMin.y &&
         min.z <= otherMax.z && max.z >= otherMin.z;
}

// Max lifts each coordinate to the lower face, then Min caps it at the upper one.
Vector3 Bounds::ClosestPoint(Vector3 point) const { return Vector3::Min(Vector3::Max(point, Min()), Max()); }

float Bounds::SqrDistance(Vector3 point) const { return (ClosestPoint(point) - point).SqrMagnitude(); }

std::string Bounds::ToString() const { return "Center: " + center.ToString() + ", Extents: " + extents.ToString(); }

std::ostream& operator<<(std::ostream& out, const Bounds& b) { return out << b.ToString(); }

}  // namespace engine
