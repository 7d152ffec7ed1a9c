/*
 * Converts colours between float channels, bytes and hex text. Hex output goes through ToColor32
 * and HexBytes, so it carries the rounded bytes. FromHtml goes the other way, decoding digit pairs
 * with HexDigit and returning no value for malformed text.
 */
#include "engine/math/Color.h"

#include <cmath>
#include <cstdio>
#include <ostream>

#include "engine/math/Detail.h"

namespace engine {

namespace {

std::uint8_t ToByte(float channel) { return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(channel) * 255.0f)); }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string HexBytes(std::initializer_list<std::uint8_t> bytes) {
  std::string text;
  for (std::uint8_t byte : bytes) {
    // Room for two digits and the terminator.
    char buffer[3];
    std::snprintf(buffer, sizeof buffer, "%02X", byte);
    text += buffer;
  }
  return text;
}

}  // namespace

namespace {
// The order fixes what an index means for both operators: 0 is r and 3 is a.
constexpr float Color::*kColorFields[] = {&Color::r, &Color::g, &Color::b, &Color::a};
}  // namespace

float& Color::operator[](int index) { return math_detail::Element(*this, index, kColorFields, "Color"); }
float Color::operator[](int index) const { return math_detail::Element(*this, index, kColorFields, "Color"); }

Color32 Color::ToColor32() const { return Color32(ToByte(r), ToByte(g), ToByte(b), ToByte(a)); }

std::string Color::ToHtmlRGB() const {
  Color32 c = ToColor32();
  return HexBytes({c.r, c.g, c.b});
}

std::string Color::ToHtmlRGBA() const {
  Color32 c = ToColor32();
  return HexBytes({c.r, c.g, c.b, c.a});
}

std::optional<Color> Color::FromHtml(std::string_view html) {
  if (!html.empty() && html.front() == '#') html.remove_prefix(1);
  if (html.size() != 6 && html.size() != 8) return std::nullopt;
  // Six digits leave alpha at 255, so the colour is opaque.
  std::uint8_t bytes[4] = {0, 0, 0, 255};
  // Both accepted lengths are even, so html[i + 1] stays in range; "7F" gives 7 * 16 + 15 = 127.
  for (size_t i = 0; i < html.size(); i += 2) {
    int high = HexDigit(html[i]);
    int low = HexDigit(html[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes[i / 2] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return Color32(bytes[0], bytes[1], bytes[2], bytes[3]).ToColor();
}

std::string Color::ToString() const { return "RGBA" + math_detail::FormatTuple({r, g, b, a}); }

std::string Color32::ToString() const {
  return "RGBA(" + std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b) + ", " + std::to_string(a) +
         ")";
}

std::ostream& operator<<(std::ostream& out, Color c) { return out << c.ToString(); }
std::ostream& operator<<(std::ostream& out, Color32 c) { return out << c.ToString(); }

}  // namespace engine
