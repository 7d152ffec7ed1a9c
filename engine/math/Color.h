// Colours: Color holds linear float channels (usually 0..1), Color32 the 8-bit form textures and
// vertex data use.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Mathf.h"
#include "engine/math/Vector.h"

namespace engine {

struct Color32;

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}

  static const Color white;
  static const Color black;
  static const Color red;
  static const Color green;
  static const Color blue;
  static const Color yellow;
  static const Color cyan;
  static const Color magenta;
  static const Color gray;
  static const Color grey;
  static const Color clear;

  // Throws std::out_of_range for an index outside 0..3.
  float& operator[](int index);
  float operator[](int index) const;

  // Perceived brightness (Rec. 601 weights).
  constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  // The largest of r, g, b; alpha is not a colour component.
  constexpr float MaxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }

  constexpr Vector4 ToVector4() const { return Vector4(r, g, b, a); }
  static constexpr Color FromVector4(Vector4 v) { return Color(v.x, v.y, v.z, v.w); }
  // Channels are clamped to 0..1 and rounded to the nearest byte.
  Color32 ToColor32() const;

  // "RRGGBB", upper-case hex without '#', alpha dropped.
  std::string ToHtmlRGB() const;
  // "RRGGBBAA".
  std::string ToHtmlRGBA() const;
  // Accepts "RRGGBB" or "RRGGBBAA" with an optional leading '#', hex digits of either case; anything
  // else gives nullopt. Missing alpha is opaque.
  static std::optional<Color> FromHtml(std::string_view html);
  std::string ToString() const;

  static constexpr Color Lerp(Color a, Color b, float t);
  static constexpr Color LerpUnclamped(Color a, Color b, float t);
};

struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 255;

  constexpr Color32() = default;
  constexpr Color32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) : r(r), g(g), b(b), a(a) {}

  // Each byte divided by 255.
  constexpr Color ToColor() const { return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }
  static Color32 FromColor(Color color) { return color.ToColor32(); }
  std::string ToString() const;
};

constexpr Color operator+(Color x, Color y) { return Color(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a); }
constexpr Color operator-(Color x, Color y) { return Color(x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a); }
constexpr Color operator*(Color x, Color y) { return Color(x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a); }
constexpr Color operator*(Color c, float s) { return Color(c.r * s, c.g * s, c.b * s, c.a * s); }
constexpr Color operator*(float s, Color c) { return c * s; }
constexpr Color operator/(Color c, float s) { return Color(c.r / s, c.g / s, c.b / s, c.a / s); }
constexpr Color& operator+=(Color& x, Color y) { return x = x + y; }
constexpr Color& operator-=(Color& x, Color y) { return x = x - y; }
constexpr Color& operator*=(Color& x, Color y) { return x = x * y; }
constexpr Color& operator*=(Color& c, float s) { return c = c * s; }
constexpr Color& operator/=(Color& c, float s) { return c = c / s; }
// Approximate, with the tolerance of Vector4 equality.
constexpr bool operator==(Color x, Color y) { return x.ToVector4() == y.ToVector4(); }
constexpr bool operator!=(Color x, Color y) { return !(x == y); }
constexpr bool operator==(Color32 x, Color32 y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
constexpr bool operator!=(Color32 x, Color32 y) { return !(x == y); }
std::ostream& operator<<(std::ostream& out, Color c);
std::ostream& operator<<(std::ostream& out, Color32 c);

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
// Yellow is the warm one artists expect, not pure (1, 1, 0).
inline constexpr Color Color::yellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

constexpr Color Color::Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
constexpr Color Color::LerpUnclamped(Color a, Color b, float t) { return a + (b - a) * t; }

}  // namespace engine
