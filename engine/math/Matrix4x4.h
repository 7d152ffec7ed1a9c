// A 4x4 float matrix stored column-major like glm (m<row><col> fields, column by column), so that it
// converts to and from glm::mat4 field by field.
#pragma once

#include <glm/mat4x4.hpp>

#include <iosfwd>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

struct Matrix4x4 {
  // Column 0
  float m00 = 0.0f, m10 = 0.0f, m20 = 0.0f, m30 = 0.0f;
  // Column 1
  float m01 = 0.0f, m11 = 0.0f, m21 = 0.0f, m31 = 0.0f;
  // Column 2
  float m02 = 0.0f, m12 = 0.0f, m22 = 0.0f, m32 = 0.0f;
  // Column 3
  float m03 = 0.0f, m13 = 0.0f, m23 = 0.0f, m33 = 0.0f;

  constexpr Matrix4x4() = default;
  constexpr Matrix4x4(Vector4 column0, Vector4 column1, Vector4 column2, Vector4 column3)
      : m00(column0.x),
        m10(column0.y),
        m20(column0.z),
        m30(column0.w),
        m01(column1.x),
        m11(column1.y),
        m21(column1.z),
        m31(column1.w),
        m02(column2.x),
        m12(column2.y),
        m22(column2.z),
        m32(column2.w),
        m03(column3.x),
        m13(column3.y),
        m23(column3.z),
        m33(column3.w) {}

  static const Matrix4x4 zero;
  static const Matrix4x4 identity;
  static constexpr Matrix4x4 Identity();

  // Element access; row and column in 0..3, anything else throws std::out_of_range.
  float& operator()(int row, int column);
  float operator()(int row, int column) const;
  // Column-major index 0..15 (row + 4 * column).
  float& operator[](int index);
  float operator[](int index) const;

  Vector4 GetColumn(int index) const;
  void SetColumn(int index, Vector4 column);
  Vector4 GetRow(int index) const;
  void SetRow(int index, Vector4 row);

  Matrix4x4 Inverse() const;
  Matrix4x4 Transpose() const;
  float Determinant() const;
  bool IsIdentity() const;

  // The translation column.
  Vector3 GetPosition() const;
  // The rotation of the upper 3x3 with scale divided out; meaningful for TRS matrices.
  Quaternion Rotation() const;
  // Length of each basis column; signs of mirrored axes are lost.
  Vector3 LossyScale() const;

  // Full transform with the perspective divide by w.
  Vector3 MultiplyPoint(Vector3 point) const;
  // Affine transform: ignores the bottom row, faster and what object matrices need.
  Vector3 MultiplyPoint3x4(Vector3 point) const;
  // Direction: the upper 3x3 only, no translation.
  Vector3 MultiplyVector(Vector3 vector) const;

  void SetTRS(Vector3 position, Quaternion rotation, Vector3 scale);

  glm::mat4 ToGlm() const;
  static Matrix4x4 FromGlm(const glm::mat4& m);
  // Four rows, one per line, fields as in Vector4::ToString.
  std::string ToString() const;

  // Scales, then rotates, then translates.
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  static Matrix4x4 Translate(Vector3 offset);
  static Matrix4x4 Rotate(Quaternion rotation);
  static Matrix4x4 Scale(Vector3 scale);
  // An object-to-world matrix at `from` whose +z points at `to` and whose +y leans towards `up`.
  static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up);
  // Projections for a camera space that looks down -z, mapping the near plane to clip z = -1 and the
  // far plane to +1.
  static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  // Flips z: world space is left-handed (+z forward) while camera space looks down -z.
  static Matrix4x4 FlipZ();
};

inline constexpr Matrix4x4 Matrix4x4::zero{};
inline constexpr Matrix4x4 Matrix4x4::identity{Vector4(1, 0, 0, 0), Vector4(0, 1, 0, 0), Vector4(0, 0, 1, 0),
                                               Vector4(0, 0, 0, 1)};
constexpr Matrix4x4 Matrix4x4::Identity() { return identity; }

// a * b applies b first.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& m, Vector4 v);
// Exact, element by element: matrices are compared to detect change, not to test closeness.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }
std::ostream& operator<<(std::ostream& out, const Matrix4x4& m);

}  // namespace engine
