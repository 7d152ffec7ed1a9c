// The scripts' JSON decoder over any text, in one Lua state that lives for the whole run, as the
// client's does. A text decodes to a value or fails with "rapidjson.decode: <what> at byte offset N"
// (N within the text); the Lua stack is as it was either way; and a decoded value encodes to a text that
// decodes to an equal value: the same types (integer or float), numbers, strings, keys and array marks.
#include <lua.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <regex>
#include <string>
#include <string_view>

#include "engine/lua/RapidJsonModule.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

lua_State* State() {
  static lua_State* const L = [] {
    lua_State* state = luaL_newstate();
    luaL_openlibs(state);
    luaL_requiref(state, "rapidjson", engine::lua::OpenRapidJson, 1);
    lua_pop(state, 1);
    return state;
  }();
  return L;
}

// Calls rapidjson.<function> on the value at `index`: true with the result pushed, or false with the
// error message pushed. Either way the call must leave exactly that one value.
bool Call(lua_State* L, const char* function, int index) {
  index = lua_absindex(L, index);
  const int top = lua_gettop(L);
  lua_getglobal(L, "rapidjson");
  lua_getfield(L, -1, function);
  lua_remove(L, -2);
  lua_pushvalue(L, index);
  const bool ok = lua_pcall(L, 1, LUA_MULTRET, 0) == LUA_OK;
  fuzz::Check(lua_gettop(L) == top + 1, std::string("rapidjson.") + function + " left " +
                                            std::to_string(lua_gettop(L) - top) + " values instead of one");
  return ok;
}

bool Equal(lua_State* L, int a, int b, int depth);

// Every key of the table at `a` is in the table at `b` with an equal value.
bool Covers(lua_State* L, int a, int b, int depth) {
  lua_pushnil(L);
  while (lua_next(L, a)) {
    lua_pushvalue(L, -2);
    lua_rawget(L, b);
    const bool same = Equal(L, lua_gettop(L) - 1, lua_gettop(L), depth + 1);
    lua_pop(L, 2);
    if (!same) {
      lua_pop(L, 1);
      return false;
    }
  }
  return true;
}

bool SameMetatable(lua_State* L, int a, int b) {
  const bool hasA = lua_getmetatable(L, a);
  const bool hasB = lua_getmetatable(L, b);
  bool same = hasA == hasB;
  if (hasA && hasB) same = lua_rawequal(L, -1, -2);
  lua_pop(L, int(hasA) + int(hasB));
  return same;
}

bool Equal(lua_State* L, int a, int b, int depth) {
  a = lua_absindex(L, a);
  b = lua_absindex(L, b);
  if (lua_type(L, a) != lua_type(L, b)) return false;
  switch (lua_type(L, a)) {
    case LUA_TNUMBER: {
      if (lua_isinteger(L, a) != lua_isinteger(L, b)) return false;
      if (lua_isinteger(L, a)) return lua_tointeger(L, a) == lua_tointeger(L, b);
      const double x = lua_tonumber(L, a), y = lua_tonumber(L, b);
      return x == y && std::signbit(x) == std::signbit(y);
    }
    case LUA_TTABLE:
      if (depth > engine::lua::kRapidJsonMaxDepth + 1 || !lua_checkstack(L, 8)) return false;
      return SameMetatable(L, a, b) && Covers(L, a, b, depth) && Covers(L, b, a, depth);
    default: return lua_rawequal(L, a, b);
  }
}

void CheckError(std::string_view message, std::size_t size) {
  static const std::regex kShape("rapidjson\\.decode: [^\\n]+ at byte offset ([0-9]+)");
  std::cmatch match;
  const bool shaped = std::regex_match(message.data(), message.data() + message.size(), match, kShape);
  fuzz::Check(shaped, "a decode error without its byte offset: " + std::string(message));
  fuzz::Check(std::stoull(match[1].str()) <= size, "a decode error beyond the text: " + std::string(message));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (fuzz::Silence(), true);
  (void)ready;
  lua_State* L = State();
  const int top = lua_gettop(L);
  lua_pushlstring(L, reinterpret_cast<const char*>(data), size);
  const int text = lua_gettop(L);
  if (!Call(L, "decode", text)) {
    std::size_t length = 0;
    const char* message = lua_tolstring(L, -1, &length);
    CheckError(std::string_view(message ? message : "", message ? length : 0), size);
  } else {
    const int value = lua_gettop(L);
    if (!Call(L, "encode", value)) fuzz::Fail(std::string("a decoded value does not encode: ") + lua_tostring(L, -1));
    const int encoded = lua_gettop(L);
    std::size_t length = 0;
    const char* text = lua_tolstring(L, encoded, &length);
    const std::string shown = fuzz::Printable(std::string_view(text, length));
    if (!Call(L, "decode", encoded))
      fuzz::Fail("the encoded value " + shown + " does not decode: " + lua_tostring(L, -1));
    fuzz::Check(Equal(L, value, -1, 0), "decode, encode, decode gave another value for " + shown);
  }
  lua_settop(L, text);
  lua_pop(L, 1);
  fuzz::Check(lua_gettop(L) == top, "the Lua stack is not balanced");
  // The input's values are freed within it: libFuzzer looks for leaks after any input that allocated
  // more than it freed, and a leak check per input would cost more than the input.
  lua_gc(L, LUA_GCCOLLECT);
  return 0;
}
