// An axis-aligned 2D rectangle from corner (x, y) spanning width and height. XMin/XMax are the edges
// at x and x + width, so a negative width puts XMax left of XMin; only the allowInverse forms of
// Contains and Overlaps look through that.
#pragma once

#include <iosfwd>
#include <string>

#include "engine/math/Vector.h"

namespace engine {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
  constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}

  static const Rect zero;

  static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
    return Rect(xMin, yMin, xMax - xMin, yMax - yMin);
  }

  constexpr float XMin() const { return x; }
  constexpr float YMin() const { return y; }
  constexpr float XMax() const { return x + width; }
  constexpr float YMax() const { return y + height; }
  // Each edge setter moves that edge only; the opposite edge stays where it was.
  void SetXMin(float value);
  void SetYMin(float value);
  void SetXMax(float value);
  void SetYMax(float value);

  constexpr Vector2 Position() const { return Vector2(x, y); }
  void SetPosition(Vector2 value);
  constexpr Vector2 Size() const { return Vector2(width, height); }
  void SetSize(Vector2 value);
  constexpr Vector2 Center() const { return Vector2(x + width * 0.5f, y + height * 0.5f); }
  // Moves the rectangle, keeping its size.
  void SetCenter(Vector2 value);
  constexpr Vector2 Min() const { return Vector2(XMin(), YMin()); }
  void SetMin(Vector2 value);
  constexpr Vector2 Max() const { return Vector2(XMax(), YMax()); }
  void SetMax(Vector2 value);

  // Minimum edges are inside, maximum edges outside, so tiled rectangles never both claim a point.
  // Without allowInverse a rectangle with negative width or height contains nothing; with it, the
  // rectangle is read between its lower and higher edges.
  bool Contains(Vector2 point, bool allowInverse = false) const;
  // True when the interiors overlap; touching edges do not count.
  bool Overlaps(const Rect& other, bool allowInverse = false) const;

  std::string ToString() const;
};

inline constexpr Rect Rect::zero{0.0f, 0.0f, 0.0f, 0.0f};

// Exact: rectangles are layout values, compared to see whether layout changed.
constexpr bool operator==(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }
std::ostream& operator<<(std::ostream& out, const Rect& r);

}  // namespace engine
