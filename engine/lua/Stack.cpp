/*
 * Keeps the integer error paths and the string reading of the Stack conversions out of line.
 */
#include "engine/lua/Stack.h"

#include <string>

namespace engine::lua::detail {

void ThrowIntegerError(lua_State* L, int index) {
  // 1.5 is a number yet has no integer form, so it gets its own message.
  if (lua_type(L, index) == LUA_TNUMBER) throw ConversionError(index, "number has no integer representation");
  ThrowTypeError(L, index, "integer");
}

void ThrowRangeError(lua_State*, int index, lua_Integer value, const std::type_info& type) {
  throw ConversionError(index, "integer " + std::to_string(value) + " is out of range for " + TypeName(type));
}

std::string_view StringAt(lua_State* L, int index) {
  std::size_t length = 0;
  // lua_tolstring turns a number into a string in its stack slot, and the view points into that
  // string.
  const char* text = IsString(L, index) ? lua_tolstring(L, index, &length) : nullptr;
  if (!text) ThrowTypeError(L, index, "string");
  return std::string_view(text, length);
}

}  // namespace engine::lua::detail
