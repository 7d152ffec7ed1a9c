/*
 * Implements the vector operations that need square roots, angles or rotations. Normalizing,
 * clamping, stepping, damping, projecting and angle measurement are templates over the vector
 * type, and the public members forward to them, so a change in one template reaches every
 * dimension that uses it. Turning a 3D direction goes through Quaternion::AngleAxis. Only
 * SmoothDamp carries state between calls, in the velocity its caller passes by reference.
 */
#include "engine/math/Vector.h"

#include <cmath>
#include <ostream>

#include "engine/math/Detail.h"
#include "engine/math/Quaternion.h"

namespace engine {

namespace {

// Below this product of lengths an angle has no meaning.
constexpr float kAngleEpsilon = 1e-15f;

// One SmoothDamp for every dimension: the spring runs on the difference vector so that the
// velocity cap limits speed along the path, not per axis.
template <typename V>
V SmoothDampVector(V current, V target, V& currentVelocity, float smoothTime, float maxSpeed, float deltaTime) {
  // With no time elapsed, position and velocity both stay untouched.
  if (deltaTime <= 0.0f) return current;
  // The closed form of a critically damped spring, with exp(-x) replaced by a cubic fit that is
  // accurate for the small steps frames take.
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  // From 0 towards 10 at rest, with smoothTime 1 and deltaTime 0.5: omega is 2, x is 1, decay is 1
  // / 2.715, about 0.368. Change is -10 and temp is -10, so the output is 10 - 20 * 0.368, about
  // 2.63, and the velocity becomes about 7.37.
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  V originalTarget = target;
  V change = current - target;
  float maxChange = maxSpeed * smoothTime;
  float sqrMaxChange = maxChange * maxChange;
  float sqrChange = change.SqrMagnitude();
  // Scaling the whole difference keeps its direction. Comparing squares means the root is taken
  // only when the cap applies.
  if (sqrChange > sqrMaxChange) change = change / std::sqrt(sqrChange) * maxChange;
  // If the gap was capped, the spring aims at a nearer point on the same line; originalTarget
  // keeps the real goal for the overshoot test.
  target = current - change;
  V temp = (currentVelocity + change * omega) * deltaTime;
  currentVelocity = (currentVelocity - temp * omega) * decay;
  V output = target + (change + temp) * decay;
  // Never overshoot: past the target the output would point away from where it started.
  if (V::Dot(originalTarget - current, output - originalTarget) > 0.0f) {
    output = originalTarget;
    // Without this reset the next call would start with speed that carries it past the target.
    currentVelocity = V();
  }
  return output;
}

template <typename V>
V MoveTowardsVector(V current, V target, float maxDistanceDelta) {
  V delta = target - current;
  float sqrDistance = delta.SqrMagnitude();
  // The zero test prevents a division by zero below. The sign test is needed because squaring
  // would make a negative step look like a positive one; a negative step instead moves away from
  // the target. From (0, 0) to (3, 4), a step of 2 gives (1.2, 1.6) and a step of 6 gives the
  // target.
  if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

template <typename V>
V NormalizedVector(V v) {
  float magnitude = v.Magnitude();
  // A NaN length fails this comparison too, so it also yields the zero vector.
  return magnitude > kNormalizeEpsilon ? v / magnitude : V();
}

template <typename V>
V ClampMagnitudeVector(V v, float maxLength) {
  float sqrMagnitude = v.SqrMagnitude();
  // A zero vector always returns here, so the division below never sees a zero length.
  if (sqrMagnitude <= maxLength * maxLength) return v;
  return v / std::sqrt(sqrMagnitude) * maxLength;
}

template <typename V>
float AngleBetween(V from, V to) {
  float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
  // This limit is far lower than kNormalizeEpsilon: two vectors of length 1e-6 still have an angle
  // here, although Normalized() would turn both into zero.
  if (denominator < kAngleEpsilon) return 0.0f;
  // Rounding can push the quotient slightly beyond 1, where acos returns NaN.
  float cosine = Mathf::Clamp(V::Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * Mathf::Rad2Deg;
}

template <typename V>
V ProjectVector(V v, V onNormal) {
  float sqrMagnitude = V::Dot(onNormal, onNormal);
  if (sqrMagnitude < Mathf::Epsilon) return V();
  // Dividing by the squared length lets onNormal have any usable length: (3, 4) onto (2, 0) gives
  // 6 / 4 = 1.5, hence (3, 0).
  return onNormal * (V::Dot(v, onNormal) / sqrMagnitude);
}

// Any unit vector perpendicular to a unit vector: needed where a rotation axis is undefined because
// two directions are opposite.
Vector3 AnyPerpendicular(Vector3 unit) {
  Vector3 axis = Vector3::Cross(unit, Vector3::right);
  // The squared cross product is the squared sine of the angle, so this catches vectors within
  // about 0.001 radians of the x axis. Such a vector is nearly square to up, which makes the
  // second cross product long enough to normalize.
  if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(unit, Vector3::up);
  return axis.Normalized();
}

// Turns the direction of `from` towards `to` by `fraction` of the angle between them (any fraction,
// including beyond 1) and blends the length linearly.
Vector3 SlerpDirections(Vector3 from, Vector3 to, float fraction, float length) {
  // Both inputs must be longer than kNormalizeEpsilon; the callers test this first, since a zero
  // unit vector would leave no direction to turn.
  Vector3 fromUnit = from.Normalized();
  Vector3 toUnit = to.Normalized();
  float cosine = Mathf::Clamp(Vector3::Dot(fromUnit, toUnit), -1.0f, 1.0f);
  float angle = std::acos(cosine) * Mathf::Rad2Deg;
  Vector3 axis = Vector3::Cross(fromUnit, toUnit);
  // The cross product vanishes for equal and for opposite directions, and the cosine tells them
  // apart. Equal directions need no turn, whatever the fraction; opposite ones can turn through
  // any perpendicular axis.
  if (axis.SqrMagnitude() < 1e-12f) {
    if (cosine > 0.0f) return fromUnit * length;
    axis = AnyPerpendicular(fromUnit);
  }
  return (Quaternion::AngleAxis(angle * fraction, axis) * fromUnit) * length;
}

}  // namespace

// --- Vector2

namespace {
// Listed in index order. Member pointers are used because stepping a pointer from x to y would
// leave the object it points to.
constexpr float Vector2::*kVector2Fields[] = {&Vector2::x, &Vector2::y};
}  // namespace

float& Vector2::operator[](int index) { return math_detail::Element(*this, index, kVector2Fields, "Vector2"); }
float Vector2::operator[](int index) const { return math_detail::Element(*this, index, kVector2Fields, "Vector2"); }

float Vector2::Magnitude() const { return std::sqrt(SqrMagnitude()); }
Vector2 Vector2::Normalized() const { return NormalizedVector(*this); }
void Vector2::Normalize() { *this = Normalized(); }
std::string Vector2::ToString() const { return math_detail::FormatTuple({x, y}); }
float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
  return MoveTowardsVector(current, target, maxDistanceDelta);
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) { return ClampMagnitudeVector(v, maxLength); }
float Vector2::Angle(Vector2 from, Vector2 to) { return AngleBetween(from, to); }

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
  // The 2D cross product is positive for a counter-clockwise turn: (1, 0) to (0, 1) gives 1, hence
  // +90. For opposite vectors it is 0, so the sign rests on what Mathf::Sign returns for 0.
  float sign = Mathf::Sign(from.x * to.y - from.y * to.x);
  return AngleBetween(from, to) * sign;
}

Vector2 Vector2::Reflect(Vector2 direction, Vector2 normal) {
  return direction - normal * (2.0f * Dot(normal, direction));
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
  return SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

// --- Vector3

namespace {
constexpr float Vector3::*kVector3Fields[] = {&Vector3::x, &Vector3::y, &Vector3::z};
}  // namespace

float& Vector3::operator[](int index) { return math_detail::Element(*this, index, kVector3Fields, "Vector3"); }
float Vector3::operator[](int index) const { return math_detail::Element(*this, index, kVector3Fields, "Vector3"); }

float Vector3::Magnitude() const { return std::sqrt(SqrMagnitude()); }
Vector3 Vector3::Normalized() const { return NormalizedVector(*this); }
void Vector3::Normalize() { *this = Normalized(); }
std::string Vector3::ToString() const { return math_detail::FormatTuple({x, y, z}); }
float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
  float lengthA = a.Magnitude();
  float lengthB = b.Magnitude();
  // Without a direction at one end there is no arc to follow.
  if (lengthA <= kNormalizeEpsilon || lengthB <= kNormalizeEpsilon) return LerpUnclamped(a, b, t);
  return SlerpDirections(a, b, t, Mathf::LerpUnclamped(lengthA, lengthB, t));
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
  return MoveTowardsVector(current, target, maxDistanceDelta);
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta) {
  float currentLength = current.Magnitude();
  float targetLength = target.Magnitude();
  float length = Mathf::MoveTowards(currentLength, targetLength, maxMagnitudeDelta);
  // Without a direction at one end there is no angle to limit, so the step is a straight move
  // bounded by maxMagnitudeDelta alone.
  if (currentLength <= kNormalizeEpsilon || targetLength <= kNormalizeEpsilon) {
    return MoveTowards(current, target, maxMagnitudeDelta);
  }
  float angle = AngleBetween(current, target) * Mathf::Deg2Rad;
  if (angle <= 0.0f) return current / currentLength * length;
  // A quarter turn is about 1.571 radians, so a limit of 0.5 gives a fraction of about 0.318. A
  // negative limit gives a negative fraction, which turns away from the target.
  float fraction = Mathf::Min(1.0f, maxRadiansDelta / angle);
  return SlerpDirections(current, target, fraction, length);
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
  return SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) { return ClampMagnitudeVector(v, maxLength); }
float Vector3::Angle(Vector3 from, Vector3 to) { return AngleBetween(from, to); }

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  // Only the side that axis points to matters, not its length. The angle itself is measured
  // between the two vectors, not between their projections onto the plane across axis.
  float sign = Mathf::Sign(Dot(axis, Cross(from, to)));
  return AngleBetween(from, to) * sign;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) { return ProjectVector(v, onNormal); }
// A zero planeNormal projects to zero, so v comes back unchanged.
Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

Vector3 Vector3::Reflect(Vector3 direction, Vector3 normal) {
  return direction - normal * (2.0f * Dot(normal, direction));
}

// --- Vector4

namespace {
constexpr float Vector4::*kVector4Fields[] = {&Vector4::x, &Vector4::y, &Vector4::z, &Vector4::w};
}  // namespace

float& Vector4::operator[](int index) { return math_detail::Element(*this, index, kVector4Fields, "Vector4"); }
float Vector4::operator[](int index) const { return math_detail::Element(*this, index, kVector4Fields, "Vector4"); }

float Vector4::Magnitude() const { return std::sqrt(SqrMagnitude()); }
Vector4 Vector4::Normalized() const { return NormalizedVector(*this); }
void Vector4::Normalize() { *this = Normalized(); }
std::string Vector4::ToString() const { return math_detail::FormatTuple({x, y, z, w}); }
float Vector4::Distance(Vector4 a, Vector4 b) { return (a - b).Magnitude(); }

Vector4 Vector4::MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
  return MoveTowardsVector(current, target, maxDistanceDelta);
}

Vector4 Vector4::Project(Vector4 v, Vector4 onNormal) { return ProjectVector(v, onNormal); }

std::ostream& operator<<(std::ostream& out, Vector2 v) { return out << v.ToString(); }
std::ostream& operator<<(std::ostream& out, Vector3 v) { return out << v.ToString(); }
std::ostream& operator<<(std::ostream& out, Vector4 v) { return out << v.ToString(); }

}  // namespace engine
