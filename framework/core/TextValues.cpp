/*
 * Converts script values to and from text without keeping state. ColorToHex and HexToColor mirror
 * each other through bytes, so a colour that makes the round trip comes back rounded to steps of
 * 1/255.
 */
#include "framework/core/TextValues.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "framework/core/Utf8.h"

namespace {

int ChannelByte(float channel) {
  // A channel outside 0..1 would print more or fewer than two digits and shift every later channel.
  if (std::isnan(channel)) return 0;
  // For example 0.5 gives 127.5, which rounds to the even 128 and prints as "80".
  return static_cast<int>(std::nearbyint(std::clamp(channel * 255.0f, 0.0f, 255.0f)));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

int TextValues::GetStringCnt(std::string_view text) {
  int units = 0;
  // Code points from 0x10000 up take a surrogate pair, hence two units.
  Utf8::Decode(text, [&units](char32_t point) { units += point < 0x10000 ? 1 : 2; });
  return units;
}

std::string TextValues::ColorToHex(const engine::Color& color) {
  char text[9];
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X", ChannelByte(color.r), ChannelByte(color.g), ChannelByte(color.b),
                ChannelByte(color.a));
  return text;
}

engine::Color TextValues::HexToColor(std::string_view hex) {
  const auto refuse = [hex](std::string_view why) {
    throw std::invalid_argument("Helpers.HexToColor: \"" + std::string(hex) + "\" " + std::string(why));
  };
  // The throw keeps the indexing below in range; text after the eighth character is ignored.
  if (hex.size() < 8) refuse("is shorter than eight hexadecimal digits (RRGGBBAA)");
  float channels[4];
  for (int i = 0; i < 4; ++i) {
    const int high = HexDigit(hex[2 * i]), low = HexDigit(hex[2 * i + 1]);
    // A leading "#" is refused here too.
    if (high < 0 || low < 0) refuse("has a character that is not a hexadecimal digit in its first eight");
    channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return engine::Color(channels[0], channels[1], channels[2], channels[3]);
}

void TextValues::SetJsonData(nlohmann::json& node, std::string_view key, std::string_view value) {
  // Replaces an existing member; a node that is neither null nor an object makes the library
  // throw.
  node[std::string(key)] = std::string(value);
}

std::string TextValues::GetJsonData(const nlohmann::json& node, std::string_view key) {
  if (!node.is_object()) return {};
  const auto member = node.find(std::string(key));
  if (member == node.end()) return {};
  // dump() would put quotes around a string; a number 5 gives "5" and a JSON null gives "null".
  return member->is_string() ? member->get<std::string>() : member->dump();
}
