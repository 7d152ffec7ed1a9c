/*
 * Rejects empty text and a leading digit before scanning the bytes, cast to unsigned char because
 * <cctype> is undefined for negative values.
 */
#include "engine/lua/Identifier.h"

#include <algorithm>
#include <cctype>

namespace engine::lua {

bool IsPlainIdentifier(std::string_view name) {
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name.front()))) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

}  // namespace engine::lua
