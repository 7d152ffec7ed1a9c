#include "engine/math/Quaternion.h"

// glm keeps its from-to rotation among the extensions it calls experimental.
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/quaternion.hpp>

#include <cmath>
#include <ostream>

#include "engine/math/Detail.h"

namespace engine {

namespace {

// Dot products of unit quaternions above this are the same rotation for every practical purpose
// (about 0.16 degrees apart).
constexpr float kSameRotationDot = 1.0f - 1e-6f;

float WrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  // A tiny negative angle wraps to 360 after rounding; it belongs at 0.
  if (wrapped >= 360.0f) wrapped = 0.0f;
  return wrapped;
}

}  // namespace

namespace {
constexpr float Quaternion::*kQuaternionFields[] = {&Quaternion::x, &Quaternion::y, &Quaternion::z, &Quaternion::w};
}  // namespace

float& Quaternion::operator[](int index) { return math_detail::Element(*this, index, kQuaternionFields, "Quaternion"); }
float Quaternion::operator[](int index) const {
  return math_detail::Element(*this, index, kQuaternionFields, "Quaternion");
}

Vector3 Quaternion::EulerAngles() const {
  // With R = Ry(y) * Rx(x) * Rz(z) the middle row and last column carry x alone, and the rest
  // separate into atan2 pairs. Columns of glm's matrix come first: m[column][row].
  glm::mat3 m = glm::mat3_cast(glm::normalize(ToGlm()));
  float sinX = Mathf::Clamp(-m[2][1], -1.0f, 1.0f);
  float angleX = std::asin(sinX);
  float angleY;
  float angleZ;
  if (std::fabs(sinX) < 0.99999f) {
    angleY = std::atan2(m[2][0], m[2][2]);
    angleZ = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down, y and z turn about the same axis; give the whole turn to y.
    angleY = std::atan2(-m[0][2], m[0][0]);
    angleZ = 0.0f;
  }
  return Vector3(WrapDegrees(angleX * Mathf::Rad2Deg), WrapDegrees(angleY * Mathf::Rad2Deg),
                 WrapDegrees(angleZ * Mathf::Rad2Deg));
}

void Quaternion::SetEulerAngles(Vector3 degrees) { *this = Euler(degrees); }

void Quaternion::ToAngleAxis(float& angleDegrees, Vector3& axis) const {
  Quaternion q = Normalized();
  float cosHalf = Mathf::Clamp(q.w, -1.0f, 1.0f);
  float sinHalf = std::sqrt(1.0f - cosHalf * cosHalf);
  if (sinHalf < 1e-6f) {
    angleDegrees = 0.0f;
    axis = Vector3::right;
    return;
  }
  angleDegrees = 2.0f * std::acos(cosHalf) * Mathf::Rad2Deg;
  axis = Vector3(q.x, q.y, q.z) / sinHalf;
}

void Quaternion::SetLookRotation(Vector3 forward, Vector3 up) { *this = LookRotation(forward, up); }
void Quaternion::SetFromToRotation(Vector3 from, Vector3 to) { *this = FromToRotation(from, to); }

Quaternion Quaternion::Normalized() const {
  float length = std::sqrt(Dot(*this, *this));
  if (length < kNormalizeEpsilon) return identity;
  return Quaternion(x / length, y / length, z / length, w / length);
}

void Quaternion::Normalize() { *this = Normalized(); }

void Quaternion::Set(float newX, float newY, float newZ, float newW) {
  x = newX;
  y = newY;
  z = newZ;
  w = newW;
}

std::string Quaternion::ToString() const { return math_detail::FormatTuple({x, y, z, w}); }

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
  return AngleAxis(yDegrees, Vector3::up) * AngleAxis(xDegrees, Vector3::right) * AngleAxis(zDegrees, Vector3::forward);
}

Quaternion Quaternion::Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Quaternion Quaternion::AngleAxis(float angleDegrees, Vector3 axis) {
  Vector3 unit = axis.Normalized();
  if (unit == Vector3::zero) return identity;
  return FromGlm(glm::angleAxis(angleDegrees * Mathf::Deg2Rad, unit.ToGlm()));
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 zAxis = forward.Normalized();
  if (zAxis == Vector3::zero) return identity;
  Vector3 xAxis = Vector3::Cross(up, zAxis);
  if (xAxis.SqrMagnitude() < 1e-12f) {
    // No usable up: the shortest turn from forward still points the right way.
    return FromToRotation(Vector3::forward, zAxis);
  }
  xAxis.Normalize();
  Vector3 yAxis = Vector3::Cross(zAxis, xAxis);
  glm::mat3 basis(xAxis.ToGlm(), yAxis.ToGlm(), zAxis.ToGlm());
  return FromGlm(glm::normalize(glm::quat_cast(basis)));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 fromUnit = from.Normalized();
  Vector3 toUnit = to.Normalized();
  if (fromUnit == Vector3::zero || toUnit == Vector3::zero) return identity;
  return FromGlm(glm::normalize(glm::rotation(fromUnit.ToGlm(), toUnit.ToGlm())));
}

Quaternion Quaternion::Inverse(Quaternion rotation) {
  if (Dot(rotation, rotation) < Mathf::Epsilon) return identity;
  return FromGlm(glm::inverse(rotation.ToGlm()));
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  float dot = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
  if (dot > kSameRotationDot) return 0.0f;
  return 2.0f * std::acos(dot) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
  glm::quat from = a.ToGlm();
  glm::quat to = b.ToGlm();
  // q and -q are the same rotation; blending towards the nearer one takes the short way round.
  if (glm::dot(from, to) < 0.0f) to = -to;
  return FromGlm(glm::normalize(from * (1.0f - t) + to * t));
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  return FromGlm(glm::normalize(glm::slerp(a.ToGlm(), b.ToGlm(), t)));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion operator*(Quaternion a, Quaternion b) { return Quaternion::FromGlm(a.ToGlm() * b.ToGlm()); }

Vector3 operator*(Quaternion rotation, Vector3 point) { return Vector3::FromGlm(rotation.ToGlm() * point.ToGlm()); }

bool operator==(Quaternion a, Quaternion b) { return std::fabs(Quaternion::Dot(a, b)) > kSameRotationDot; }

std::ostream& operator<<(std::ostream& out, Quaternion q) { return out << q.ToString(); }

}  // namespace engine
