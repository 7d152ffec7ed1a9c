// Small conversions of script values: text lengths as the platform counts them, colours as hexadecimal
// text, and members of JSON nodes. Runs on the caller's thread.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/math/Color.h"

class TextValues {
 public:
  // The text's length in UTF-16 code units.
  static int GetStringCnt(std::string_view text);

  // "RRGGBBAA", upper-case: each channel × 255, clamped to 0..255 and rounded half to even.
  static std::string ColorToHex(const engine::Color& color);
  // The first eight characters as four hexadecimal bytes, each divided by 255. Throws
  // std::invalid_argument for shorter text or characters that are not hexadecimal digits.
  static engine::Color HexToColor(std::string_view hex);

  // Sets the member `key` of `node` to the JSON string `value`; a null node becomes an object.
  static void SetJsonData(nlohmann::json& node, std::string_view key, std::string_view value);
  // The member's text: a string member gives its characters, any other member its compact JSON text,
  // and a missing member (or a node that is not an object) the empty text.
  static std::string GetJsonData(const nlohmann::json& node, std::string_view key);
};
