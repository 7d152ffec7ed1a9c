/*
 * Implements matrix access, decomposition, transforms and construction by moving between the named
 * fields and glm. Element reads and writes go through one table of member pointers, whose order
 * has to agree with ToGlm and FromGlm. Products, inverses and projections are computed by glm on
 * converted copies, while MultiplyPoint3x4 and MultiplyVector work on the fields directly and skip
 * that conversion. Rotation depends on LossyScale to strip the scale before it reads a quaternion.
 */
#include "engine/math/Matrix4x4.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <ostream>

#include "engine/math/Detail.h"

namespace engine {

namespace {

// Column-major order, matching the field declarations.
constexpr float Matrix4x4::*kElements[16] = {
    &Matrix4x4::m00, &Matrix4x4::m10, &Matrix4x4::m20, &Matrix4x4::m30,  //
    &Matrix4x4::m01, &Matrix4x4::m11, &Matrix4x4::m21, &Matrix4x4::m31,  //
    &Matrix4x4::m02, &Matrix4x4::m12, &Matrix4x4::m22, &Matrix4x4::m32,  //
    &Matrix4x4::m03, &Matrix4x4::m13, &Matrix4x4::m23, &Matrix4x4::m33,
};

void CheckRowOrColumn(int index, const char* what) {
  if (index < 0 || index > 3) math_detail::ThrowIndexOutOfRange(what, index);
}

// Row and column are checked apart because a bad pair can still give a valid index: row 5, column
// 0 would land on 5, which is row 1, column 1.
int ElementIndex(int row, int column) {
  CheckRowOrColumn(row, "Matrix4x4 row");
  CheckRowOrColumn(column, "Matrix4x4 column");
  return row + 4 * column;
}

}  // namespace

float& Matrix4x4::operator()(int row, int column) { return this->*kElements[ElementIndex(row, column)]; }
float Matrix4x4::operator()(int row, int column) const { return this->*kElements[ElementIndex(row, column)]; }

float& Matrix4x4::operator[](int index) { return math_detail::Element(*this, index, kElements, "Matrix4x4"); }
float Matrix4x4::operator[](int index) const { return math_detail::Element(*this, index, kElements, "Matrix4x4"); }

Vector4 Matrix4x4::GetColumn(int index) const {
  const Matrix4x4& m = *this;
  return Vector4(m(0, index), m(1, index), m(2, index), m(3, index));
}

void Matrix4x4::SetColumn(int index, Vector4 column) {
  CheckRowOrColumn(index, "Matrix4x4 column");
  for (int row = 0; row < 4; ++row) (*this)(row, index) = column[row];
}

Vector4 Matrix4x4::GetRow(int index) const {
  const Matrix4x4& m = *this;
  return Vector4(m(index, 0), m(index, 1), m(index, 2), m(index, 3));
}

void Matrix4x4::SetRow(int index, Vector4 row) {
  CheckRowOrColumn(index, "Matrix4x4 row");
  for (int column = 0; column < 4; ++column) (*this)(index, column) = row[column];
}

// Needs a non-zero determinant, since glm divides by it; a matrix with a zero scale axis has no
// inverse.
Matrix4x4 Matrix4x4::Inverse() const { return FromGlm(glm::inverse(ToGlm())); }
Matrix4x4 Matrix4x4::Transpose() const { return FromGlm(glm::transpose(ToGlm())); }
float Matrix4x4::Determinant() const { return glm::determinant(ToGlm()); }
// The comparison is exact, so a product that only rounds close to identity returns false.
bool Matrix4x4::IsIdentity() const { return *this == identity; }

Vector3 Matrix4x4::GetPosition() const { return Vector3(m03, m13, m23); }

Quaternion Matrix4x4::Rotation() const {
  Vector3 scale = LossyScale();
  glm::mat3 basis(ToGlm());
  for (int column = 0; column < 3; ++column) {
    // Dividing by its length turns a column of (0, 2, 0) into (0, 1, 0). A column collapsed to
    // almost nothing is left alone, because its length is no usable divisor.
    if (scale[column] > kNormalizeEpsilon) basis[column] /= scale[column];
  }
  // A mirrored basis is not a rotation; flipping one axis makes it one, as good as any other choice.
  if (glm::determinant(basis) < 0.0f) basis[0] = -basis[0];
  return Quaternion::FromGlm(glm::normalize(glm::quat_cast(basis)));
}

Vector3 Matrix4x4::LossyScale() const {
  return Vector3(GetColumn(0).ToVector3().Magnitude(), GetColumn(1).ToVector3().Magnitude(),
                 GetColumn(2).ToVector3().Magnitude());
}

// The point enters with w = 1, so translation applies; a clip result of (2, 4, 6, 2) comes back as
// (1, 2, 3).
Vector3 Matrix4x4::MultiplyPoint(Vector3 point) const {
  glm::vec4 clip = ToGlm() * glm::vec4(point.ToGlm(), 1.0f);
  // A point on the camera plane has w == 0 and no projection; dividing would only spread infinities.
  float w = clip.w != 0.0f ? clip.w : 1.0f;
  return Vector3(clip.x / w, clip.y / w, clip.z / w);
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 point) const {
  return Vector3(m00 * point.x + m01 * point.y + m02 * point.z + m03,
                 m10 * point.x + m11 * point.y + m12 * point.z + m13,
                 m20 * point.x + m21 * point.y + m22 * point.z + m23);
}

Vector3 Matrix4x4::MultiplyVector(Vector3 vector) const {
  return Vector3(m00 * vector.x + m01 * vector.y + m02 * vector.z, m10 * vector.x + m11 * vector.y + m12 * vector.z,
                 m20 * vector.x + m21 * vector.y + m22 * vector.z);
}

void Matrix4x4::SetTRS(Vector3 position, Quaternion rotation, Vector3 scale) { *this = TRS(position, rotation, scale); }

glm::mat4 Matrix4x4::ToGlm() const {
  // glm takes the sixteen scalars column by column; listing them by row would transpose each
  // converted matrix.
  return glm::mat4(m00, m10, m20, m30, m01, m11, m21, m31, m02, m12, m22, m32, m03, m13, m23, m33);
}

Matrix4x4 Matrix4x4::FromGlm(const glm::mat4& m) {
  return Matrix4x4(Vector4::FromGlm(m[0]), Vector4::FromGlm(m[1]), Vector4::FromGlm(m[2]), Vector4::FromGlm(m[3]));
}

std::string Matrix4x4::ToString() const {
  std::string text;
  for (int row = 0; row < 4; ++row) {
    Vector4 r = GetRow(row);
    text += math_detail::FormatTuple({r.x, r.y, r.z, r.w});
    if (row < 3) text += "\n";
  }
  return text;
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  // glm::translate and glm::scale multiply on the right, so scale reaches a point first and
  // translation last: with scale 2, no rotation and position (5, 0, 0), the point (1, 0, 0) goes
  // to (7, 0, 0).
  glm::mat4 m = glm::translate(glm::mat4(1.0f), position.ToGlm()) * glm::mat4_cast(rotation.ToGlm());
  return FromGlm(glm::scale(m, scale.ToGlm()));
}

Matrix4x4 Matrix4x4::Translate(Vector3 offset) { return FromGlm(glm::translate(glm::mat4(1.0f), offset.ToGlm())); }
Matrix4x4 Matrix4x4::Rotate(Quaternion rotation) { return FromGlm(glm::mat4_cast(rotation.ToGlm())); }
Matrix4x4 Matrix4x4::Scale(Vector3 scale) { return FromGlm(glm::scale(glm::mat4(1.0f), scale.ToGlm())); }

// When from and to coincide, LookRotation falls back to identity and the result is a plain
// translation.
Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
  return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one);
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
  // Spelled out rather than glm::perspective so that a GLM_FORCE_* define elsewhere cannot change
  // the handedness or the depth range.
  return FromGlm(glm::perspectiveRH_NO(fovDegrees * Mathf::Deg2Rad, aspect, zNear, zFar));
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  // zNear and zFar are distances along -z, so camera z = -zNear maps to clip -1.
  return FromGlm(glm::orthoRH_NO(left, right, bottom, top, zNear, zFar));
}

Matrix4x4 Matrix4x4::FlipZ() { return Scale(Vector3(1.0f, 1.0f, -1.0f)); }

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) { return Matrix4x4::FromGlm(a.ToGlm() * b.ToGlm()); }

Vector4 operator*(const Matrix4x4& m, Vector4 v) { return Vector4::FromGlm(m.ToGlm() * v.ToGlm()); }

// A matrix holding a NaN is unequal even to itself, so a change test on it reports a change each
// time.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) { return a.ToGlm() == b.ToGlm(); }

std::ostream& operator<<(std::ostream& out, const Matrix4x4& m) { return out << m.ToString(); }

}  // namespace engine
