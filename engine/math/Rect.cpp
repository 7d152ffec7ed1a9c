/*
 * Converts edge, corner and centre writes back into the stored corner and size, and answers point
 * and overlap queries, which for inverted rectangles can run on an upright copy.
 */
#include "engine/math/Rect.h"

#include <ostream>

#include "engine/math/Detail.h"

namespace engine {

void Rect::SetXMin(float value) {
  // XMax() is computed from x and width, so it is read before x changes: with x 2 and width 3,
  // SetXMin(4) keeps that edge at 5 and leaves width 1.
  float xMax = XMax();
  x = value;
  width = xMax - value;
}

void Rect::SetYMin(float value) {
  float yMax = YMax();
  y = value;
  height = yMax - value;
}

// A value below x gives a negative width; x itself does not move.
void Rect::SetXMax(float value) { width = value - x; }
void Rect::SetYMax(float value) { height = value - y; }

void Rect::SetPosition(Vector2 value) {
  x = value.x;
  y = value.y;
}

void Rect::SetSize(Vector2 value) {
  width = value.x;
  height = value.y;
}

void Rect::SetCenter(Vector2 value) {
  x = value.x - width * 0.5f;
  y = value.y - height * 0.5f;
}

void Rect::SetMin(Vector2 value) {
  SetXMin(value.x);
  SetYMin(value.y);
}

void Rect::SetMax(Vector2 value) {
  SetXMax(value.x);
  SetYMax(value.y);
}

namespace {

// The same rectangle with non-negative width and height.
Rect Upright(const Rect& r) {
  // Sorting the edges turns x 5 with width -3 into x 2 with width 3.
  return Rect::MinMaxRect(Mathf::Min(r.XMin(), r.XMax()), Mathf::Min(r.YMin(), r.YMax()),
                          Mathf::Max(r.XMin(), r.XMax()), Mathf::Max(r.YMin(), r.YMax()));
}

}  // namespace

bool Rect::Contains(Vector2 point, bool allowInverse) const {
  // Passing false ends the recursion after one step.
  if (allowInverse) return Upright(*this).Contains(point, false);
  return point.x >= XMin() && point.x < XMax() && point.y >= YMin() && point.y < YMax();
}

bool Rect::Overlaps(const Rect& other, bool allowInverse) const {
  if (allowInverse) return Upright(*this).Overlaps(Upright(other), false);
  return other.XMax() > XMin() && other.XMin() < XMax() && other.YMax() > YMin() && other.YMin() < YMax();
}

std::string Rect::ToString() const {
  // Named fields: four bare numbers read equally well as two corners.
  using math_detail::FormatFloat;
  return "(x:" + FormatFloat(x) + ", y:" + FormatFloat(y) + ", width:" + FormatFloat(width) +
         ", height:" + FormatFloat(height) + ")";
}

std::ostream& operator<<(std::ostream& out, const Rect& r) { return out << r.ToString(); }

}  // namespace engine
