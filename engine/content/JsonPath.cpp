/*
 * Turns a chain of path frames into one JSON pointer, recursing to the outermost frame first so
 * that the steps come out in document order.
 */
#include "engine/content/JsonPath.h"

namespace engine {

std::string JsonPath::ToString() const {
  std::string out;
  Append(out);
  return out.empty() ? "/" : out;
}

void JsonPath::Append(std::string& out) const {
  if (m_parent) m_parent->Append(out);
  if (m_raw) {
    out.append(m_key);
    return;
  }
  if (!m_parent) return;
  out.push_back('/');
  if (m_index != kNoIndex) {
    out.append(std::to_string(m_index));
    return;
  }
  // The key "a/b~c" comes out as "a~1b~0c".
  for (char c : m_key) {
    if (c == '~')
      out.append("~0");
    else if (c == '/')
      out.append("~1");
    else
      out.push_back(c);
  }
}

}  // namespace engine
