// Any Lua value held from C++: chunk results, a script's "any" argument.
#pragma once

#include <any>
#include <type_traits>

#include "engine/lua/Reference.h"
#include "engine/lua/Stack.h"

namespace engine::lua {

enum class ValueType {
  Nil = LUA_TNIL,
  Boolean = LUA_TBOOLEAN,
  LightUserdata = LUA_TLIGHTUSERDATA,
  Number = LUA_TNUMBER,
  String = LUA_TSTRING,
  Table = LUA_TTABLE,
  Function = LUA_TFUNCTION,
  Userdata = LUA_TUSERDATA,
  Thread = LUA_TTHREAD,
};

class Value : public Reference {
 public:
  Value() = default;
  static Value At(lua_State* L, int index) { return Value(detail::MakeSlot(L, index)); }

  // Nil also for a value of a disposed environment.
  ValueType Type() const;
  template <class T>
  bool Is() const;
  // The value as a T: a LuaError when it is not one; T{} (logged once) when the environment is gone.
  template <class T>
  T As() const;

 private:
  using Reference::Reference;
};

template <class T>
bool Value::Is() const {
  if (!IsAlive()) return false;
  lua_State* L = m_slot->handle->L;
  detail::StackRestore restore(L);
  Push(L);
  return Stack<detail::StackKey<T>>::Is(L, -1);
}

template <class T>
T Value::As() const {
  lua_State* L = StateFor("read of a Lua value");
  if (!L) return T{};
  detail::StackRestore restore(L);
  Push(L);
  return detail::Read<T>(L, -1, [] { return std::string("Lua value"); });
}

template <>
struct Stack<Value> {
  static void Push(lua_State* L, const Value& value) { value.Push(L); }
  static Value Get(lua_State* L, int index) { return Value::At(L, index); }
  static bool Is(lua_State*, int) { return true; }
};

// A script's opaque value carried through the host (a timer's user argument): Lua hands it in as a
// Value and gets the same value back. Host values of the common scalar types push as themselves.
template <>
struct Stack<std::any> {
  static void Push(lua_State* L, const std::any& value);
  static std::any Get(lua_State* L, int index) {
    if (lua_isnoneornil(L, index)) return std::any();
    return std::any(Value::At(L, index));
  }
  static bool Is(lua_State*, int) { return true; }
};

}  // namespace engine::lua
