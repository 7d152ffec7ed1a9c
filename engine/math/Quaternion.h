// Rotations as unit quaternions (x, y, z, w), computed with glm's quaternion algebra.
#pragma once

#include <glm/gtc/quaternion.hpp>

#include <iosfwd>
#include <string>

#include "engine/math/Vector.h"

namespace engine {

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  // A default-constructed rotation is the identity rather than an all-zero quaternion, so that a
  // value-initialised Transform field is already a valid rotation.
  float w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

  static const Quaternion identity;

  // Throws std::out_of_range for an index outside 0..3.
  float& operator[](int index);
  float operator[](int index) const;

  // Euler angles in degrees, each in [0, 360), such that Euler(EulerAngles()) is this rotation.
  Vector3 EulerAngles() const;
  void SetEulerAngles(Vector3 degrees);
  // Angle in degrees and unit axis; the identity gives 0 about the x axis.
  void ToAngleAxis(float& angleDegrees, Vector3& axis) const;
  void SetLookRotation(Vector3 forward, Vector3 up = Vector3::up);
  void SetFromToRotation(Vector3 from, Vector3 to);

  Quaternion Normalized() const;
  void Normalize();
  void Set(float newX, float newY, float newZ, float newW);

  glm::quat ToGlm() const { return glm::quat(w, x, y, z); }
  static Quaternion FromGlm(const glm::quat& q) { return Quaternion(q.x, q.y, q.z, q.w); }
  std::string ToString() const;

  // Rotates by z degrees about forward, then x about right, then y about up.
  static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
  static Quaternion Euler(Vector3 degrees);
  // Positive angles turn forward towards right about up (left-handed); the axis need not be unit
  // length, a zero axis gives the identity.
  static Quaternion AngleAxis(float angleDegrees, Vector3 axis);
  // The rotation that turns forward onto `forward` and up as close to `up` as it can; identity for a
  // zero forward. When up is parallel to forward another up is chosen.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up);
  // The shortest rotation that turns `from` onto `to`; identity when either is zero.
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  static Quaternion Inverse(Quaternion rotation);
  static Quaternion Normalize(Quaternion q) { return q.Normalized(); }
  static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // Angle in degrees between two rotations.
  static float Angle(Quaternion a, Quaternion b);
  // t is clamped to 0..1 in Lerp/Slerp; both take the short way round.
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  // Turns from towards to by at most maxDegreesDelta; a negative delta turns away.
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

// Composition: (a * b) * v == a * (b * v), i.e. b is applied first.
Quaternion operator*(Quaternion a, Quaternion b);
Vector3 operator*(Quaternion rotation, Vector3 point);
// Approximate: true when both describe the same rotation, including q and -q.
bool operator==(Quaternion a, Quaternion b);
inline bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }
std::ostream& operator<<(std::ostream& out, Quaternion q);

}  // namespace engine
