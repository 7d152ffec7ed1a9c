/*
 * Converts the text of map fields into numbers and vectors under two policies. The lenient readers
 * leave the target alone when the value is absent or empty and store 0 when it does not parse; the
 * strict attribute reader throws in both cases. Both rest on the same parsers, which write their
 * result only on success. Vector reading builds on the lenient float reader, one axis at a time.
 */
#include "framework/scene/MapXmlFields.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/core/Text.h"

namespace mapxml {

namespace {

// from_chars takes a minus but no plus; a plus is allowed only before a digit or a point, so that
// "+-1" stays refused.
std::string_view WithoutPlus(std::string_view text) {
  // The size test keeps a lone "+" as it is, which the parser then refuses.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') return text.substr(1);
  return text;
}

}  // namespace

bool TryParseInt(std::string_view text, int& value) {
  text = WithoutPlus(engine::Trim(text));
  if (text.empty()) return false;
  int parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed, 10);
  // The end check refuses trailing text such as "12px", of which from_chars would accept the 12; a
  // value beyond the range of int comes back as an error.
  if (error != std::errc() || end != text.data() + text.size()) return false;
  value = parsed;
  return true;
}

bool TryParseFloat(std::string_view text, float& value) {
  text = WithoutPlus(engine::Trim(text));
  if (text.empty()) return false;
  float parsed = 0.0f;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // from_chars accepts "inf" and "nan" as valid text, so the finite check has to refuse them.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

// The parser leaves target untouched on failure, hence the explicit 0: "abc" overwrites an earlier
// 7 with 0, while an empty value keeps the 7.
void ReadInt(const pugi::xml_node& field, int& target) {
  if (const char* value = FieldValue(field))
    if (!TryParseInt(value, target)) target = 0;
}

void ReadFloat(const pugi::xml_node& field, float& target) {
  if (const char* value = FieldValue(field))
    if (!TryParseFloat(value, target)) target = 0.0f;
}

namespace {

// "x", "y" and "z" into `start`; `world` puts the file's y on the world's z axis and its z on y.
engine::Vector3 ReadVector(const pugi::xml_node& field, engine::Vector3 start, bool world) {
  ForEachElement(field, [&start, world](const pugi::xml_node& axis) {
    const char* name = axis.name();
    // Only one-letter names can be axes; testing the first character before the second keeps the
    // read inside an empty name.
    if (name[0] == '\0' || name[1] != '\0') return;
    switch (name[0]) {
      case 'x': ReadFloat(axis, start.x); break;
      // With world set, x = 1, y = 2, z = 3 in the file become (1, 3, 2). An axis that is not
      // given keeps its start value.
      case 'y': ReadFloat(axis, world ? start.z : start.y); break;
      case 'z': ReadFloat(axis, world ? start.y : start.z); break;
      default: break;
    }
  });
  return start;
}

}  // namespace

engine::Vector3 ReadWorldVector(const pugi::xml_node& field, engine::Vector3 start) {
  return ReadVector(field, start, true);
}

engine::Vector3 ReadPlainVector(const pugi::xml_node& field, engine::Vector3 start) {
  return ReadVector(field, start, false);
}

engine::Vector3 ReadAreaPoint(const pugi::xml_node& child) {
  return NameIs(child, "position") ? ReadWorldVector(child) : engine::Vector3::zero;
}

int StrictIntAttribute(const pugi::xml_node& element, const char* attribute, std::string_view what) {
  const pugi::xml_attribute found = element.attribute(attribute);
  int value = 0;
  // An attribute that is present but empty fails to parse and throws, unlike an empty field value.
  if (found && TryParseInt(found.value(), value)) return value;
  const std::string problem = found ? "is \"" + std::string(found.value()) + "\", not a decimal integer" : "is missing";
  throw MapXmlError(std::string(what) + " <" + element.name() + ">: attribute \"" + attribute + "\" " + problem,
                    element.offset_debug());
}

std::string PositionInText(std::string_view text, std::ptrdiff_t offset) {
  if (offset < 0) return "an unknown position";
  // An offset past the end is clamped and reports the position just after the last character.
  const std::size_t end = std::min(static_cast<std::size_t>(offset), text.size());
  std::size_t line = 1, lineStart = 0;
  for (std::size_t i = 0; i < end; ++i)
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  return "line " + std::to_string(line) + ", column " + std::to_string(end - lineStart + 1);
}

}  // namespace mapxml
