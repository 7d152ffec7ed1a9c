// Deeply nested JSON texts for the tests of every reader's depth bound (engine::kMaxJsonDepth).
#pragma once

#include <string>
#include <string_view>

namespace test {

// `inner` inside `levels` arrays: "[[[inner]]]", nested `levels` deep plus whatever `inner` nests.
inline std::string NestedArrays(int levels, std::string_view inner = "") {
  std::string text(static_cast<size_t>(levels), '[');
  text += inner;
  text.append(static_cast<size_t>(levels), ']');
  return text;
}

// `inner` as the value of `levels` nested objects: {"a":{"a":inner}} for 2.
inline std::string NestedObjects(int levels, std::string_view inner = "1") {
  std::string text;
  for (int i = 0; i < levels; ++i) text += R"({"a":)";
  text += inner;
  text.append(static_cast<size_t>(levels), '}');
  return text;
}

// A key of `parts` dotted parts ("a.a.a"), which settings spell out as nested objects.
inline std::string DottedKey(int parts) {
  std::string key = "a";
  for (int i = 1; i < parts; ++i) key += ".a";
  return key;
}

// A template whose `objects` objects form one chain of children, the last holding `deepest` as extra
// members (`"transform": {}` say). The chain's last object nests 2 * objects - 1 levels deep; each
// level of the tree is an object and its "children" array.
inline std::string ObjectChain(int objects, std::string_view deepest = "") {
  std::string text;
  text.reserve(static_cast<size_t>(objects) * 30);
  for (int i = 1; i < objects; ++i) text += R"({"name":"n","children":[)";
  text += R"({"name":"n")";
  if (!deepest.empty()) {
    text += ',';
    text += deepest;
  }
  text += '}';
  for (int i = 1; i < objects; ++i) text += "]}";
  return text;
}

}  // namespace test
