// A Lua table held from C++. Reads and writes honour the table's metatable (a class instance finds
// its methods through __index) inside a protected call; plain tables are read and written raw, which
// cannot fail. A table of a disposed environment reads as T{} and ignores writes, logging once.
// Main thread only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/lua/Function.h"
#include "engine/lua/Reference.h"
#include "engine/lua/Stack.h"

namespace engine::lua {

namespace detail {

// With the key on top of the stack and the table at `table`: replaces the key by table[key].
void GetField(lua_State* L, int table);
// With the key and the value on top: table[key] = value, popping both.
void SetField(lua_State* L, int table);

template <class K>
std::string KeyText(const K& key) {
  if constexpr (std::is_integral_v<K>)
    return std::to_string(key);
  else
    return std::string(std::string_view(key));
}

}  // namespace detail

class Table : public Reference {
 public:
  Table() = default;
  // The table at `index`; a ConversionError when it is not a table.
  static Table At(lua_State* L, int index);

  // table[key] as a T: a LuaError when it is not one. A missing field reads as nil, which is an empty
  // Function, a null pointer, an empty optional, and an error for a number or a string.
  template <class T, class K>
  T Get(const K& key) const;
  template <class K, class V>
  void Set(const K& key, const V& value) const;
  // The field as a typed function that remembers the key, so that a call of a missing one names it.
  template <class Signature, class K>
  Function<Signature> GetFunction(const K& key) const;
  // The raw length (#t without __len).
  std::size_t Length() const;

 private:
  using Reference::Reference;
};

template <class T, class K>
T Table::Get(const K& key) const {
  lua_State* L = StateFor("read of a table field");
  if (!L) return T{};
  detail::StackRestore restore(L);
  Push(L);
  Stack<detail::StackKey<K>>::Push(L, key);
  detail::GetField(L, -2);
  return detail::Read<T>(L, -1, [&key] { return "field '" + detail::KeyText(key) + "'"; });
}

template <class K, class V>
void Table::Set(const K& key, const V& value) const {
  lua_State* L = StateFor("write of a table field");
  if (!L) return;
  detail::StackRestore restore(L);
  Push(L);
  Stack<detail::StackKey<K>>::Push(L, key);
  Stack<detail::StackKey<V>>::Push(L, value);
  detail::SetField(L, -3);
}

template <class Signature, class K>
Function<Signature> Table::GetFunction(const K& key) const {
  Function<Signature> function = Get<Function<Signature>>(key);
  function.SetName(detail::KeyText(key));
  return function;
}

template <>
struct Stack<Table> {
  static void Push(lua_State* L, const Table& table) { table.Push(L); }
  static Table Get(lua_State* L, int index) { return Table::At(L, index); }
  static bool Is(lua_State* L, int index) { return lua_istable(L, index); }
};

}  // namespace engine::lua
