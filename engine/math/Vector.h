// Vector2, Vector3 and Vector4: plain float value types with glm doing the heavier algebra.
//
// Equality is approximate: two vectors compare equal when the squared length of their difference is
// below 1e-10, i.e. they lie within 1e-5 of each other. Scripts compare positions that went through
// float arithmetic and expect them to match; exact comparison is available through the fields.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <iosfwd>
#include <string>

#include "engine/math/Mathf.h"

namespace engine {

// Vector2 and Vector3 return these types from conversions. A declaration may name an incomplete
// type, but the bodies have to wait until the types are complete, at the end of the header.
struct Vector3;
struct Vector4;

// Below this length a vector has no usable direction: Normalize gives zero.
inline constexpr float kNormalizeEpsilon = 1e-5f;
// Squared distance under which two vectors compare equal.
inline constexpr float kVectorEqualSqrEpsilon = 1e-10f;

// Two independent components with no invariant between them, so the fields may be written
// directly.
struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  // Gives the zero vector through the field initialisers; the shared templates rely on V() being
  // zero.
  constexpr Vector2() = default;
  constexpr Vector2(float x, float y) : x(x), y(y) {}

  // Declared const only, because a class is still incomplete inside its own body and cannot have a
  // constexpr member of its own type there. The values follow after the classes.
  static const Vector2 zero;
  static const Vector2 one;
  static const Vector2 up;
  static const Vector2 down;
  static const Vector2 left;
  static const Vector2 right;

  // Throws std::out_of_range for an index other than 0 or 1.
  float& operator[](int index);
  // Returns a copy, so a const vector cannot be changed through an index.
  float operator[](int index) const;

  // Needs a square root and is defined out of line. SqrMagnitude avoids the root and works in
  // constant expressions, which the equality operators depend on; compare it against a squared
  // limit.
  float Magnitude() const;
  constexpr float SqrMagnitude() const { return x * x + y * y; }
  Vector2 Normalized() const;
  // Changes this vector, while Normalized() and the static overload leave their input alone. A
  // vector no longer than kNormalizeEpsilon becomes zero, so the result is not always of unit
  // length.
  void Normalize();
  constexpr void Set(float newX, float newY) {
    x = newX;
    y = newY;
  }

  // Constant evaluation can use this only after its definition at the end of the header.
  constexpr Vector3 ToVector3(float z = 0.0f) const;

  glm::vec2 ToGlm() const { return glm::vec2(x, y); }
  static Vector2 FromGlm(const glm::vec2& v) { return Vector2(v.x, v.y); }
  std::string ToString() const;

  static Vector2 Normalize(Vector2 v) { return v.Normalized(); }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b);
  // Both forms are defined below the operators they are built from.
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t);
  static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t);
  // Lands exactly on target once it is within reach, so repeated calls do not swing around it. A
  // negative maxDistanceDelta moves away.
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
  // Multiplies matching components; there is no operator* for two vectors, which keeps this apart
  // from Dot.
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return Vector2(a.x * b.x, a.y * b.y); }
  // Works per component, so the result may equal neither input: (1, 5) and (3, 2) give (1, 2).
  static constexpr Vector2 Min(Vector2 a, Vector2 b) { return Vector2(Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)); }
  static constexpr Vector2 Max(Vector2 a, Vector2 b) { return Vector2(Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)); }
  static Vector2 ClampMagnitude(Vector2 v, float maxLength);
  // Unsigned angle in degrees, 0 when either vector is zero.
  static float Angle(Vector2 from, Vector2 to);
  // Positive when `to` lies counter-clockwise of `from` (x right, y up).
  static float SignedAngle(Vector2 from, Vector2 to);
  // Expects a unit normal, as its length enters squared. With normal (0, 1), direction (1, -1)
  // becomes (1, 1); negating the normal changes nothing.
  static Vector2 Reflect(Vector2 direction, Vector2 normal);
  // A quarter turn counter-clockwise that keeps the length: (1, 0) becomes (0, 1).
  static constexpr Vector2 Perpendicular(Vector2 v) { return Vector2(-v.y, v.x); }
  // currentVelocity is both input and output: keep one variable per damped value and pass it again
  // on each call, starting from zero for a start at rest. A smoothTime below 0.0001 is raised to
  // that value.
  static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime);
};

// Positions and directions in a left-handed space with x right, y up and z forward.
struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x, float y, float z) : x(x), y(y), z(z) {}
  // Places a 2D point in the z = 0 plane.
  constexpr Vector3(float x, float y) : x(x), y(y), z(0.0f) {}

  static const Vector3 zero;
  static const Vector3 one;
  static const Vector3 up;
  static const Vector3 down;
  static const Vector3 left;
  static const Vector3 right;
  static const Vector3 forward;
  static const Vector3 back;
  static const Vector3 positiveInfinity;
  static const Vector3 negativeInfinity;

  // Throws std::out_of_range for an index outside 0..2.
  float& operator[](int index);
  float operator[](int index) const;

  float Magnitude() const;
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 Normalized() const;
  // The static Normalize(Vector3) can share this name because its parameter list differs.
  void Normalize();
  constexpr void Set(float newX, float newY, float newZ) {
    x = newX;
    y = newY;
    z = newZ;
  }

  // Drops z.
  constexpr Vector2 ToVector2() const { return Vector2(x, y); }
  // The default w of 0 suits directions: in homogeneous coordinates a translation does not affect
  // them. Pass 1 for a point.
  constexpr Vector4 ToVector4(float w = 0.0f) const;

  glm::vec3 ToGlm() const { return glm::vec3(x, y, z); }
  static Vector3 FromGlm(const glm::vec3& v) { return Vector3(v.x, v.y, v.z); }
  std::string ToString() const;

  static Vector3 Normalize(Vector3 v) { return v.Normalized(); }
  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The ordinary formula; in this left-handed world Cross(right, up) == forward.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    // With right (1, 0, 0) and up (0, 1, 0) only the last term survives, 1 * 1 - 0 * 0, which
    // gives (0, 0, 1). Swapping the arguments negates the result, and parallel inputs give zero.
    return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
  }
  static float Distance(Vector3 a, Vector3 b);
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t);
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t);
  // Interpolates direction along the arc and length linearly; t is clamped to 0..1.
  static Vector3 Slerp(Vector3 a, Vector3 b, float t);
  // Falls back to LerpUnclamped when either length is at most kNormalizeEpsilon. Between opposite
  // directions the arc is not unique, so an arbitrary perpendicular axis decides which way it
  // goes.
  static Vector3 SlerpUnclamped(Vector3 a, Vector3 b, float t);
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
  // Turns current towards target by at most maxRadiansDelta and changes its length by at most
  // maxMagnitudeDelta.
  static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta);
  // maxSpeed bounds the gap the spring acts on, using the length of the whole vector, so a
  // diagonal move is capped like one along an axis.
  static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime);
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return Vector3(a.x * b.x, a.y * b.y, a.z * b.z); }
  // Together with Max this grows an axis-aligned box around points, one corner each.
  static constexpr Vector3 Min(Vector3 a, Vector3 b) {
    return Vector3(Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z));
  }
  static constexpr Vector3 Max(Vector3 a, Vector3 b) {
    return Vector3(Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z));
  }
  // Shortens only: a vector already within maxLength comes back as it was, and (3, 4, 0) limited
  // to 2 becomes (1.2, 1.6, 0).
  static Vector3 ClampMagnitude(Vector3 v, float maxLength);
  // Unsigned angle in degrees, 0 when either vector is zero.
  static float Angle(Vector3 from, Vector3 to);
  // Angle in degrees, positive when turning from `from` to `to` is a positive rotation about axis
  // (the same sense as Quaternion::AngleAxis).
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
  // Zero when onNormal is zero.
  static Vector3 Project(Vector3 v, Vector3 onNormal);
  // Removes the part of v along planeNormal, which need not be of unit length: (1, 2, 3) with
  // normal up leaves (1, 0, 3).
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
  // Unlike ProjectOnPlane, this needs a unit normal, because it does not divide by the squared
  // length.
  static Vector3 Reflect(Vector3 direction, Vector3 normal);
};

// Four equal components: w counts in length, dot product, distance and equality just as x does,
// and nothing here divides by it.
struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vector4() = default;
  constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
  // Sets w to 0, matching the default of Vector3::ToVector4.
  constexpr Vector4(float x, float y, float z) : x(x), y(y), z(z), w(0.0f) {}

  static const Vector4 zero;
  static const Vector4 one;

  // Throws std::out_of_range for an index outside 0..3.
  float& operator[](int index);
  float operator[](int index) const;

  float Magnitude() const;
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  // Divides by the length over all four components, which is not the same as dividing by w.
  Vector4 Normalized() const;
  void Normalize();
  constexpr void Set(float newX, float newY, float newZ, float newW) {
    x = newX;
    y = newY;
    z = newZ;
    w = newW;
  }

  // Drops w.
  constexpr Vector3 ToVector3() const { return Vector3(x, y, z); }
  // Drops z and w.
  constexpr Vector2 ToVector2() const { return Vector2(x, y); }

  glm::vec4 ToGlm() const { return glm::vec4(x, y, z, w); }
  static Vector4 FromGlm(const glm::vec4& v) { return Vector4(v.x, v.y, v.z, v.w); }
  std::string ToString() const;

  static Vector4 Normalize(Vector4 v) { return v.Normalized(); }
  static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static float Distance(Vector4 a, Vector4 b);
  static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t);
  static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t);
  // Steps along the straight line in all four components, so a change in w uses up part of
  // maxDistanceDelta.
  static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta);
  static constexpr Vector4 Scale(Vector4 a, Vector4 b) { return Vector4(a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w); }
  static constexpr Vector4 Min(Vector4 a, Vector4 b) {
    return Vector4(Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w));
  }
  static constexpr Vector4 Max(Vector4 a, Vector4 b) {
    return Vector4(Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w));
  }
  // Zero when onNormal is zero.
  static Vector4 Project(Vector4 v, Vector4 onNormal);
};

// --- Vector2 operators
constexpr Vector2 operator+(Vector2 a, Vector2 b) { return Vector2(a.x + b.x, a.y + b.y); }
constexpr Vector2 operator-(Vector2 a, Vector2 b) { return Vector2(a.x - b.x, a.y - b.y); }
constexpr Vector2 operator-(Vector2 v) { return Vector2(-v.x, -v.y); }
constexpr Vector2 operator*(Vector2 v, float s) { return Vector2(v.x * s, v.y * s); }
// Both operand orders exist so that a scalar may stand on either side.
constexpr Vector2 operator*(float s, Vector2 v) { return Vector2(v.x * s, v.y * s); }
// Division is unchecked: under IEEE rules a zero divisor gives infinities or NaN, so callers test
// the length first.
constexpr Vector2 operator/(Vector2 v, float s) { return Vector2(v.x / s, v.y / s); }
// The compound operators are free functions that assign to the left operand and return it, so
// calls can be chained.
constexpr Vector2& operator+=(Vector2& a, Vector2 b) { return a = a + b; }
constexpr Vector2& operator-=(Vector2& a, Vector2 b) { return a = a - b; }
constexpr Vector2& operator*=(Vector2& v, float s) { return v = v * s; }
constexpr Vector2& operator/=(Vector2& v, float s) { return v = v / s; }
// Components 1 and 1.000005 differ by 5e-6, whose square 2.5e-11 is below the limit, so they
// match. The relation is not transitive: a may equal b and b equal c while a differs from c, which
// makes it unfit for hashing or ordering.
constexpr bool operator==(Vector2 a, Vector2 b) { return (a - b).SqrMagnitude() < kVectorEqualSqrEpsilon; }
constexpr bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }

// --- Vector3 operators
constexpr Vector3 operator+(Vector3 a, Vector3 b) { return Vector3(a.x + b.x, a.y + b.y, a.z + b.z); }
constexpr Vector3 operator-(Vector3 a, Vector3 b) { return Vector3(a.x - b.x, a.y - b.y, a.z - b.z); }
constexpr Vector3 operator-(Vector3 v) { return Vector3(-v.x, -v.y, -v.z); }
constexpr Vector3 operator*(Vector3 v, float s) { return Vector3(v.x * s, v.y * s, v.z * s); }
constexpr Vector3 operator*(float s, Vector3 v) { return Vector3(v.x * s, v.y * s, v.z * s); }
constexpr Vector3 operator/(Vector3 v, float s) { return Vector3(v.x / s, v.y / s, v.z / s); }
constexpr Vector3& operator+=(Vector3& a, Vector3 b) { return a = a + b; }
constexpr Vector3& operator-=(Vector3& a, Vector3 b) { return a = a - b; }
constexpr Vector3& operator*=(Vector3& v, float s) { return v = v * s; }
constexpr Vector3& operator/=(Vector3& v, float s) { return v = v / s; }
constexpr bool operator==(Vector3 a, Vector3 b) { return (a - b).SqrMagnitude() < kVectorEqualSqrEpsilon; }
// Defined as the negation, so the tolerance lives in operator== alone.
constexpr bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }

// --- Vector4 operators
constexpr Vector4 operator+(Vector4 a, Vector4 b) { return Vector4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w); }
constexpr Vector4 operator-(Vector4 a, Vector4 b) { return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); }
constexpr Vector4 operator-(Vector4 v) { return Vector4(-v.x, -v.y, -v.z, -v.w); }
constexpr Vector4 operator*(Vector4 v, float s) { return Vector4(v.x * s, v.y * s, v.z * s, v.w * s); }
constexpr Vector4 operator*(float s, Vector4 v) { return Vector4(v.x * s, v.y * s, v.z * s, v.w * s); }
constexpr Vector4 operator/(Vector4 v, float s) { return Vector4(v.x / s, v.y / s, v.z / s, v.w / s); }
constexpr Vector4& operator+=(Vector4& a, Vector4 b) { return a = a + b; }
constexpr Vector4& operator-=(Vector4& a, Vector4 b) { return a = a - b; }
constexpr Vector4& operator*=(Vector4& v, float s) { return v = v * s; }
constexpr Vector4& operator/=(Vector4& v, float s) { return v = v / s; }
constexpr bool operator==(Vector4 a, Vector4 b) { return (a - b).SqrMagnitude() < kVectorEqualSqrEpsilon; }
constexpr bool operator!=(Vector4 a, Vector4 b) { return !(a == b); }

// Test failures and log lines print vectors the way ToString does.
std::ostream& operator<<(std::ostream& out, Vector2 v);
std::ostream& operator<<(std::ostream& out, Vector3 v);
std::ostream& operator<<(std::ostream& out, Vector4 v);

// --- constants and the members that need the later types

inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
// The inline definitions let every source file that includes this header share one constant, with
// its value known at compile time.
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};

inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};
// A neutral start for a running minimum, as Min(positiveInfinity, p) gives p for finite p;
// negativeInfinity does the same for Max.
inline constexpr Vector3 Vector3::positiveInfinity{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector3 Vector3::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity,
                                                   Mathf::NegativeInfinity};

inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};

// The default for z belongs to the declaration in the class and must not be repeated here.
constexpr Vector3 Vector2::ToVector3(float z) const { return Vector3(x, y, z); }
constexpr Vector4 Vector3::ToVector4(float w) const { return Vector4(x, y, z, w); }

// Clamping t first keeps the result between a and b.
constexpr Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
// From (2, 0) to (6, 0), t of 0.25 gives (3, 0) and t of 1.5 runs on to (8, 0). Rounding can leave
// the result at t = 1 slightly off b.
constexpr Vector2 Vector2::LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
constexpr Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
constexpr Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
constexpr Vector4 Vector4::Lerp(Vector4 a, Vector4 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
constexpr Vector4 Vector4::LerpUnclamped(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }

}  // namespace engine
