// The field conventions every map config parser shares: scalar fields as child elements with a
// "value" attribute, lenient numbers (text that does not parse stores 0), vectors from "x", "y", "z"
// with the file's y on the world's z axis, and the strict integer attributes of the area defs.
// Only element nodes count anywhere: text, comments and processing instructions never become an
// entry, a field or a point. Any thread; no state.
#pragma once

#include <cstddef>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/math/Vector.h"

// Content a parser refuses, with the offset in the text of the element at fault so that the map's
// error line can say where.
class MapXmlError : public std::runtime_error {
 public:
  MapXmlError(const std::string& message, std::ptrdiff_t offset) : std::runtime_error(message), m_offset(offset) {}
  std::ptrdiff_t offset() const { return m_offset; }

 private:
  std::ptrdiff_t m_offset;
};

namespace mapxml {

inline bool IsElement(const pugi::xml_node& node) { return node.type() == pugi::node_element; }

// The element children of `parent`, in order.
template <class F>
void ForEachElement(const pugi::xml_node& parent, F&& visit) {
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
    if (IsElement(child)) visit(child);
}

inline pugi::xml_node FirstElement(const pugi::xml_node& parent) {
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
    if (IsElement(child)) return child;
  return {};
}

inline bool NameIs(const pugi::xml_node& node, std::string_view name) { return name == node.name(); }

// Decimal integer with an optional sign and surrounding blanks; false for anything else and for
// values outside 32 bits.
bool TryParseInt(std::string_view text, int& value);
// Decimal floating point (exponents allowed) with an optional sign and surrounding blanks; false
// for anything else, infinities and NaN included.
bool TryParseFloat(std::string_view text, float& value);

// The field element's "value" when it is present and not empty; null otherwise, and the field keeps
// what it had.
inline const char* FieldValue(const pugi::xml_node& field) {
  const char* value = field.attribute("value").value();
  return *value ? value : nullptr;
}
void ReadInt(const pugi::xml_node& field, int& target);
void ReadFloat(const pugi::xml_node& field, float& target);
// A position: "x" to world x, "y" to world z, "z" to world y, each starting from `start`.
engine::Vector3 ReadWorldVector(const pugi::xml_node& field, engine::Vector3 start = engine::Vector3::zero);
// A vector kept as written ("x" to x, "y" to y, "z" to z): only the air wall's size.
engine::Vector3 ReadPlainVector(const pugi::xml_node& field, engine::Vector3 start);

// The point a child of an area entry or shape adds: a "position" element is read, any other element
// is the zero point.
engine::Vector3 ReadAreaPoint(const pugi::xml_node& child);

// A strict decimal integer attribute: MapXmlError naming `what`, the attribute and its text when it
// is missing or does not parse.
int StrictIntAttribute(const pugi::xml_node& element, const char* attribute, std::string_view what);

// "line L, column C" of a byte offset into `text` (both counted from 1).
std::string PositionInText(std::string_view text, std::ptrdiff_t offset);

}  // namespace mapxml
