// How C++ values cross into Lua and back. For every supported T, Stack<T> has
//   Push(L, value)  pushes one Lua value;
//   Get(L, index)   reads the value at `index` as a T; throws ConversionError, never raises a Lua error,
//                   so it is safe in a trampoline's C++ frame;
//   Is(L, index)    whether Get would succeed, for the choice between overloads.
// Integers are Lua integers (64 bits exact) and floating types Lua floats; enums travel as integers.
// std::string, string_view and byte vectors are Lua strings of any bytes, NULs included. Vectors and
// maps are tables (read raw); a std::variant is whichever alternative it holds. Exported classes are
// userdata: engine objects by identity, other classes by value (a copy in the userdata), by shared_ptr
// (shared ownership) or by pointer (borrowed: the host keeps the object alive, as it does its
// singletons).
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/AssetPtr.h"
#include "engine/core/Ref.h"
#include "engine/lua/LuaApi.h"
#include "engine/lua/LuaError.h"
#include "engine/lua/Objects.h"

namespace engine {
class Routine;
}

namespace engine::lua {

// Exported classes: every class type without a conversion of its own below.
template <class T, class Enable = void>
struct Stack {
  static_assert(std::is_class_v<T>, "this type has no Lua conversion");
  static constexpr bool kExportedClass = true;

  template <class U>
  static void Push(lua_State* L, U&& value) {
    if constexpr (detail::kIsEngineObject<T>)
      detail::PushEngineObject(L, &value);
    else
      detail::PushValue<T>(L, std::forward<U>(value));
  }
  // The object inside the userdata: a parameter taken by reference changes it in place.
  static T& Get(lua_State* L, int index) { return *detail::InstanceAt<T>(L, index, false); }
  static bool Is(lua_State* L, int index) { return detail::IsInstance<T>(L, index); }
};

// Routines convert in a way of their own (Routines.h). Declared here so that a file that exports a
// routine without that include fails to build, rather than take a routine for an exported class.
template <>
struct Stack<engine::Routine>;

namespace detail {

// The Stack a parameter or value of type P converts through: references and cv dropped, and const
// dropped from pointed-to classes (a const T* is pushed like a T*).
template <class P>
struct StackKeyOf {
  using type = std::remove_cv_t<std::remove_reference_t<P>>;
};
template <class P>
requires std::is_pointer_v<std::remove_cvref_t<P>> && std::is_class_v<std::remove_pointer_t<std::remove_cvref_t<P>>>
struct StackKeyOf<P> {
  using type = std::remove_cv_t<std::remove_pointer_t<std::remove_cvref_t<P>>>*;
};
template <class P>
using StackKey = typename StackKeyOf<P>::type;

template <class T>
concept ExportedClass = requires {
  Stack<T>::kExportedClass;
};

[[noreturn]] void ThrowIntegerError(lua_State* L, int index);
[[noreturn]] void ThrowRangeError(lua_State* L, int index, lua_Integer value, const std::type_info& type);
std::string_view StringAt(lua_State* L, int index);  // Lua strings and numbers
inline bool IsString(lua_State* L, int index) {
  const int type = lua_type(L, index);
  return type == LUA_TSTRING || type == LUA_TNUMBER;
}

}  // namespace detail

template <>
struct Stack<bool> {
  static void Push(lua_State* L, bool value) { lua_pushboolean(L, value); }
  // Nil (a trailing argument left out) reads as false.
  static bool Get(lua_State* L, int index) {
    if (lua_isboolean(L, index)) [[likely]]
      return lua_toboolean(L, index);
    if (lua_isnoneornil(L, index)) return false;
    detail::ThrowTypeError(L, index, "boolean");
  }
  static bool Is(lua_State* L, int index) { return lua_isboolean(L, index) || lua_isnoneornil(L, index); }
};

template <class T>
struct Stack<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  // Unsigned 64-bit values keep their bits: above INT64_MAX they read as negative in Lua.
  static void Push(lua_State* L, T value) { lua_pushinteger(L, static_cast<lua_Integer>(value)); }
  static T Get(lua_State* L, int index) {
    int isInteger = 0;
    const lua_Integer value = lua_tointegerx(L, index, &isInteger);
    if (!isInteger) [[unlikely]]
      detail::ThrowIntegerError(L, index);
    if constexpr (sizeof(T) < sizeof(lua_Integer)) {
      if (value < static_cast<lua_Integer>(std::numeric_limits<T>::min()) ||
          value > static_cast<lua_Integer>(std::numeric_limits<T>::max())) [[unlikely]]
        detail::ThrowRangeError(L, index, value, typeid(T));
    }
    return static_cast<T>(value);
  }
  static bool Is(lua_State* L, int index) {
    int isInteger = 0;
    lua_tointegerx(L, index, &isInteger);
    return isInteger && lua_type(L, index) == LUA_TNUMBER;
  }
};

template <class T>
struct Stack<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Push(lua_State* L, T value) { lua_pushnumber(L, static_cast<lua_Number>(value)); }
  static T Get(lua_State* L, int index) {
    int isNumber = 0;
    const lua_Number value = lua_tonumberx(L, index, &isNumber);
    if (!isNumber) [[unlikely]]
      detail::ThrowTypeError(L, index, "number");
    return static_cast<T>(value);
  }
  static bool Is(lua_State* L, int index) { return lua_type(L, index) == LUA_TNUMBER; }
};

template <class T>
struct Stack<T, std::enable_if_t<std::is_enum_v<T>>> {
  using Underlying = std::underlying_type_t<T>;
  static void Push(lua_State* L, T value) { Stack<Underlying>::Push(L, static_cast<Underlying>(value)); }
  static T Get(lua_State* L, int index) { return static_cast<T>(Stack<Underlying>::Get(L, index)); }
  static bool Is(lua_State* L, int index) { return Stack<Underlying>::Is(L, index); }
};

template <>
struct Stack<std::nullptr_t> {
  static void Push(lua_State* L, std::nullptr_t) { lua_pushnil(L); }
  static std::nullptr_t Get(lua_State*, int) { return nullptr; }
  static bool Is(lua_State* L, int index) { return lua_isnoneornil(L, index); }
};

template <>
struct Stack<std::string> {
  static void Push(lua_State* L, const std::string& value) { lua_pushlstring(L, value.data(), value.size()); }
  static std::string Get(lua_State* L, int index) { return std::string(detail::StringAt(L, index)); }
  static bool Is(lua_State* L, int index) { return detail::IsString(L, index); }
};

// Valid while the Lua string stays on the stack: for parameters, the whole call.
template <>
struct Stack<std::string_view> {
  static void Push(lua_State* L, std::string_view value) { lua_pushlstring(L, value.data(), value.size()); }
  static std::string_view Get(lua_State* L, int index) { return detail::StringAt(L, index); }
  static bool Is(lua_State* L, int index) { return detail::IsString(L, index); }
};

template <>
struct Stack<const char*> {
  static void Push(lua_State* L, const char* value) {
    if (value)
      lua_pushstring(L, value);
    else
      lua_pushnil(L);
  }
  static const char* Get(lua_State* L, int index) {
    return lua_isnoneornil(L, index) ? nullptr : detail::StringAt(L, index).data();
  }
  static bool Is(lua_State* L, int index) { return lua_isnoneornil(L, index) || detail::IsString(L, index); }
};

template <>
struct Stack<char*> : Stack<const char*> {};

template <std::size_t N>
struct Stack<char[N]> {
  static void Push(lua_State* L, const char (&value)[N]) { lua_pushstring(L, value); }
};

// Bytes are one Lua string, however long: never a table of numbers.
template <class Byte>
requires(std::is_same_v<Byte, std::uint8_t> || std::is_same_v<Byte, std::byte>) struct Stack<std::vector<Byte>> {
  static void Push(lua_State* L, const std::vector<Byte>& bytes) {
    lua_pushlstring(L, reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  static std::vector<Byte> Get(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TSTRING) detail::ThrowTypeError(L, index, "string");
    const std::string_view text = detail::StringAt(L, index);
    const auto* first = reinterpret_cast<const Byte*>(text.data());
    return std::vector<Byte>(first, first + text.size());
  }
  static bool Is(lua_State* L, int index) { return lua_type(L, index) == LUA_TSTRING; }
};

template <class T>
struct Stack<std::vector<T>> {
  static void Push(lua_State* L, const std::vector<T>& values) {
    lua_createtable(L, static_cast<int>(values.size()), 0);
    lua_Integer i = 0;
    for (const T& value : values) {
      Stack<T>::Push(L, value);
      lua_rawseti(L, -2, ++i);
    }
  }
  // The array part 1..#t, read raw.
  static std::vector<T> Get(lua_State* L, int index) {
    index = lua_absindex(L, index);
    if (!lua_istable(L, index)) detail::ThrowTypeError(L, index, "table");
    const auto count = static_cast<lua_Integer>(lua_rawlen(L, index));
    std::vector<T> values;
    values.reserve(static_cast<std::size_t>(count));
    for (lua_Integer i = 1; i <= count; ++i) {
      lua_rawgeti(L, index, i);
      values.push_back(Stack<T>::Get(L, -1));
      lua_pop(L, 1);
    }
    return values;
  }
  static bool Is(lua_State* L, int index) { return lua_istable(L, index); }
};

namespace detail {

template <class Map>
struct MapStack {
  using K = typename Map::key_type;
  using V = typename Map::mapped_type;
  static void Push(lua_State* L, const Map& map) {
    lua_createtable(L, 0, static_cast<int>(map.size()));
    for (const auto& [key, value] : map) {
      Stack<K>::Push(L, key);
      Stack<V>::Push(L, value);
      lua_rawset(L, -3);
    }
  }
  static Map Get(lua_State* L, int index) {
    index = lua_absindex(L, index);
    if (!lua_istable(L, index)) ThrowTypeError(L, index, "table");
    Map map;
    lua_pushnil(L);
    while (lua_next(L, index)) {
      // The key is read from a copy: reading a number key as a string would change it in place and
      // lose lua_next its place.
      lua_pushvalue(L, -2);
      K key = Stack<K>::Get(L, -1);
      map.emplace(std::move(key), Stack<V>::Get(L, -2));
      lua_pop(L, 2);
    }
    return map;
  }
  static bool Is(lua_State* L, int index) { return lua_istable(L, index); }
};

}  // namespace detail

template <class K, class V>
struct Stack<std::map<K, V>> : detail::MapStack<std::map<K, V>> {};
template <class K, class V>
struct Stack<std::unordered_map<K, V>> : detail::MapStack<std::unordered_map<K, V>> {};

template <class T>
struct Stack<std::optional<T>> {
  static void Push(lua_State* L, const std::optional<T>& value) {
    if (value)
      Stack<T>::Push(L, *value);
    else
      lua_pushnil(L);
  }
  static std::optional<T> Get(lua_State* L, int index) {
    if (lua_isnoneornil(L, index)) return std::nullopt;
    return std::optional<T>(Stack<T>::Get(L, index));
  }
  static bool Is(lua_State* L, int index) { return lua_isnoneornil(L, index) || Stack<T>::Is(L, index); }
};

// One of several types (a result whose type depends on the arguments): pushed as whichever it holds,
// read as the first alternative, in order, that the value is.
template <class... T>
struct Stack<std::variant<T...>> {
  static void Push(lua_State* L, const std::variant<T...>& value) {
    std::visit([L](const auto& held) { Stack<detail::StackKey<decltype(held)>>::Push(L, held); }, value);
  }
  static std::variant<T...> Get(lua_State* L, int index) {
    std::optional<std::variant<T...>> value;
    // Stops at the first alternative that fits.
    (void)((Stack<detail::StackKey<T>>::Is(L, index) &&
            (value.emplace(std::in_place_type<T>, Stack<detail::StackKey<T>>::Get(L, index)), true)) ||
           ...);
    if (!value) [[unlikely]]
      detail::ThrowTypeError(L, index, Expected(L));
    return std::move(*value);
  }
  static bool Is(lua_State* L, int index) { return (Stack<detail::StackKey<T>>::Is(L, index) || ...); }

 private:
  // "Quaternion or Vector3", "integer or string"
  static std::string Expected(lua_State* L) {
    std::string names;
    ((names += (names.empty() ? "" : " or ") + NameOf<detail::StackKey<T>>(L)), ...);
    return names;
  }
  template <class K>
  static std::string NameOf(lua_State* L) {
    if constexpr (std::is_same_v<K, bool>)
      return "boolean";
    else if constexpr (std::is_integral_v<K> || std::is_enum_v<K>)
      return "integer";
    else if constexpr (std::is_floating_point_v<K>)
      return "number";
    else if constexpr (std::is_convertible_v<K, std::string_view>)
      return "string";
    else if constexpr (std::is_pointer_v<K>)
      return detail::ExpectedName<std::remove_pointer_t<K>>(L);
    else
      return detail::ExpectedName<K>(L);
  }
};

// Exported classes by pointer: engine objects by identity, others borrowed. Nil reads as null, and so
// does a destroyed engine object: the script's "null or destroyed".
template <class T>
requires std::is_class_v<T>
struct Stack<T*> {
  static void Push(lua_State* L, const T* object) {
    if (!object)
      lua_pushnil(L);
    else if constexpr (detail::kIsEngineObject<T>)
      detail::PushEngineObject(L, object);
    else
      detail::PushPointer<T>(L, const_cast<T*>(object), {});
  }
  static T* Get(lua_State* L, int index) { return detail::InstanceAt<T>(L, index, true); }
  static bool Is(lua_State* L, int index) { return lua_isnoneornil(L, index) || detail::IsInstance<T>(L, index); }
};

template <class T>
struct Stack<engine::Ref<T>> {
  static void Push(lua_State* L, const engine::Ref<T>& ref) { Stack<T*>::Push(L, ref.Get()); }
  static engine::Ref<T> Get(lua_State* L, int index) { return engine::Ref<T>(detail::InstanceAt<T>(L, index, true)); }
  static bool Is(lua_State* L, int index) { return Stack<T*>::Is(L, index); }
};

// Shared ownership: the userdata keeps the object alive until the scripts drop it and the next
// maintenance tick runs. Only objects the host shared with the scripts convert back.
template <class T>
struct Stack<std::shared_ptr<T>> {
  using Object = std::remove_const_t<T>;
  static void Push(lua_State* L, const std::shared_ptr<T>& object) {
    if (!object)
      lua_pushnil(L);
    else if constexpr (detail::kIsEngineObject<Object>)
      detail::PushEngineObject(L, object.get(), std::const_pointer_cast<Object>(object));
    else
      detail::PushPointer<Object>(L, const_cast<Object*>(object.get()), std::const_pointer_cast<Object>(object));
  }
  static std::shared_ptr<T> Get(lua_State* L, int index) {
    Object* object = detail::InstanceAt<Object>(L, index, true);
    if (!object) return nullptr;
    const auto* box = static_cast<const detail::HandleBox*>(detail::BoxAt(L, index));
    if (box->kind == detail::BoxKind::Value || !box->owner)
      throw ConversionError(index,
                            detail::ExpectedName<Object>(L) + " shared with the host expected, got one it lends");
    return std::shared_ptr<T>(box->owner, object);
  }
  static bool Is(lua_State* L, int index) { return Stack<Object*>::Is(L, index); }
};

// A host's hold on an asset: as its shared_ptr, nil once the asset is destroyed.
template <class T>
struct Stack<engine::AssetPtr<T>> {
  static void Push(lua_State* L, const engine::AssetPtr<T>& object) {
    Stack<std::shared_ptr<T>>::Push(L, object.lock());
  }
  static engine::AssetPtr<T> Get(lua_State* L, int index) { return Stack<std::shared_ptr<T>>::Get(L, index); }
  static bool Is(lua_State* L, int index) { return Stack<std::shared_ptr<T>>::Is(L, index); }
};

}  // namespace engine::lua
