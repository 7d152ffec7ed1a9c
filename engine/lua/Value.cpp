/*
 * Reports the type of a held Lua value and pushes a std::any as a Lua value. Type reads the value
 * back through its registry slot and restores the stack. Push tries one C++ type after another and
 * throws when none matches.
 */
#include "engine/lua/Value.h"

#include <cstdint>
#include <string>

namespace engine::lua {

ValueType Value::Type() const {
  if (IsNil() || !IsAlive()) return ValueType::Nil;
  lua_State* L = m_slot->handle->L;
  lua_rawgeti(L, LUA_REGISTRYINDEX, m_slot->ref);
  const int type = lua_type(L, -1);
  lua_pop(L, 1);
  // The enumerators equal the LUA_T constants, so the cast needs no mapping.
  return static_cast<ValueType>(type);
}

void Stack<std::any>::Push(lua_State* L, const std::any& value) {
  if (!value.has_value()) return lua_pushnil(L);
  if (const auto* script = std::any_cast<Value>(&value)) return script->Push(L);
  // any_cast does no conversion: an any holding an unsigned int matches none of these and reaches
  // the throw.
  if (const auto* b = std::any_cast<bool>(&value)) return lua_pushboolean(L, *b);
  if (const auto* i = std::any_cast<int>(&value)) return lua_pushinteger(L, *i);
  if (const auto* l = std::any_cast<std::int64_t>(&value)) return lua_pushinteger(L, *l);
  if (const auto* f = std::any_cast<float>(&value)) return lua_pushnumber(L, *f);
  if (const auto* d = std::any_cast<double>(&value)) return lua_pushnumber(L, *d);
  if (const auto* s = std::any_cast<std::string>(&value)) return Stack<std::string>::Push(L, *s);
  if (const auto* c = std::any_cast<const char*>(&value)) return Stack<const char*>::Push(L, *c);
  throw LuaError("a std::any holding " + detail::TypeName(value.type()) + " has no Lua conversion");
}

}  // namespace engine::lua
