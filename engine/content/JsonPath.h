// Where a value sits in a JSON document, kept as a chain of stack frames while a parser walks the
// tree: building the pointer string costs nothing until an error actually needs it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class JsonPath {
 public:
  // The document itself.
  JsonPath() = default;
  // A document position known only as a pointer string already ("/roots/2/components/0"), for a
  // second pass over values whose first pass is no longer on the stack.
  static JsonPath FromPointer(std::string_view pointer) { return JsonPath(pointer); }

  // The child paths refer to this one (and FromPointer to its string): keep it alive while they are used (the usual
  // shape is a parser passing `at.Key("x")` down the call stack).
  JsonPath Key(std::string_view key) const { return JsonPath(this, key, kNoIndex); }
  JsonPath Index(size_t index) const { return JsonPath(this, {}, index); }

  // A JSON pointer with "~" and "/" escaped; "/" for the document itself.
  std::string ToString() const;

 private:
  static constexpr size_t kNoIndex = static_cast<size_t>(-1);

  JsonPath(const JsonPath* parent, std::string_view key, size_t index) : m_parent(parent), m_key(key), m_index(index) {}
  explicit JsonPath(std::string_view pointer) : m_key(pointer), m_raw(true) {}
  void Append(std::string& out) const;

  const JsonPath* m_parent = nullptr;
  std::string_view m_key;
  size_t m_index = kNoIndex;
  // m_key is a whole pointer to copy as it is.
  bool m_raw = false;
};

}  // namespace engine
