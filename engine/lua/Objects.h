// Exported objects as Lua userdata: making them, finding the C++ object in them, and the metamethods
// every exported class's instances share. Engine objects have one userdata per live object (found
// again by instance id); shared and borrowed objects one per address; values a fresh copy each push.
// Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/core/Object.h"
#include "engine/lua/EnvCore.h"
#include "engine/lua/LuaApi.h"

namespace engine::lua::detail {

// The C++ name, demangled, for messages about types the scripts do not know.
std::string TypeName(const std::type_info& type);
// Names the value at `index` for messages: an exported class's name, or the Lua type name.
std::string TypeNameAt(lua_State* L, int index);

[[noreturn]] void ThrowTypeError(lua_State* L, int index, std::string_view expected);
[[noreturn]] void ThrowGone(lua_State* L, int index, const Box& box);
[[noreturn]] void ThrowNotExported(const std::type_info& type);

template <class T>
inline constexpr bool kIsEngineObject = std::is_base_of_v<engine::Object, T>;

template <class T>
const ClassInfo& ClassOf(lua_State* L) {
  if (const ClassInfo* cls = EnvCore::Of(L).Find(TypeIndex<T>())) [[likely]]
    return *cls;
  ThrowNotExported(typeid(T));
}

template <class T>
std::string ExpectedName(lua_State* L) {
  const ClassInfo* cls = EnvCore::Of(L).Find(TypeIndex<T>());
  return cls ? cls->name : TypeName(typeid(T));
}

// `object`, of class `from`, as a pointer to `to`; null when `from` is not `to` or derived from it.
void* Upcast(const ClassInfo* from, void* object, const std::type_info& to);
bool IsA(const ClassInfo* cls, const ClassInfo* base);

// Pushes nil for null or dead objects. `owner`, when set, makes the userdata share the object's
// ownership (a shared asset) from now on.
void PushEngineObject(lua_State* L, const engine::Object* object, std::shared_ptr<void> owner = {});
// `identity` is the complete object's address, so that pushes through different bases find one userdata.
void PushHandle(lua_State* L, const ClassInfo& cls, void* object, const void* identity, std::shared_ptr<void> owner);
// A value userdata of `cls` with room for the object; returns that room. SetValueMetatable finishes it
// once the object is constructed, so that a finalizer never sees a half-made value.
void* NewValueBox(lua_State* L, const ClassInfo& cls, std::size_t size, std::size_t align);
void SetValueMetatable(lua_State* L, const ClassInfo& cls);

template <class T, class U>
void PushValue(lua_State* L, U&& value) {
  const ClassInfo& cls = ClassOf<T>(L);
  void* storage = NewValueBox(L, cls, sizeof(T), alignof(T));
  new (storage) T(std::forward<U>(value));
  SetValueMetatable(L, cls);
}

// Shared (`owner` set) or borrowed objects of classes that are not engine objects. A polymorphic
// object whose own class is exported gets that class.
template <class T>
void PushPointer(lua_State* L, T* object, std::shared_ptr<void> owner) {
  if constexpr (std::is_polymorphic_v<T>) {
    void* complete = dynamic_cast<void*>(object);
    if (typeid(*object) != typeid(T))
      if (const ClassInfo* actual = EnvCore::Of(L).Find(typeid(*object)))
        return PushHandle(L, *actual, complete, complete, std::move(owner));
    PushHandle(L, ClassOf<T>(L), object, complete, std::move(owner));
  } else {
    PushHandle(L, ClassOf<T>(L), object, object, std::move(owner));
  }
}

// The object at `index` as a T. Nil, and a destroyed engine object, give null when `nilAllowed`;
// anything else that is not a T is a ConversionError.
template <class T>
T* InstanceAt(lua_State* L, int index, bool nilAllowed) {
  Box* box = BoxAt(L, index);
  if (!box) [[unlikely]] {
    if (nilAllowed && lua_isnoneornil(L, index)) return nullptr;
    ThrowTypeError(L, index, ExpectedName<T>(L));
  }
  if constexpr (kIsEngineObject<T>) {
    engine::Object* object = LiveObject(*box);
    if (!object) [[unlikely]] {
      if (box->kind != BoxKind::Engine && box->kind != BoxKind::Released) ThrowTypeError(L, index, ExpectedName<T>(L));
      if (nilAllowed) return nullptr;
      ThrowGone(L, index, *box);
    }
    if (box->cls->type == &typeid(T)) [[likely]]
      return static_cast<T*>(object);
    if (T* typed = dynamic_cast<T*>(object)) return typed;
  } else {
    if (box->cls->type == &typeid(T) && box->kind <= BoxKind::Pointer) [[likely]]
      return static_cast<T*>(box->object);
    if (box->kind == BoxKind::Released) ThrowGone(L, index, *box);
    if (box->kind != BoxKind::Engine)
      if (void* object = Upcast(box->cls, box->object, typeid(T))) return static_cast<T*>(object);
  }
  ThrowTypeError(L, index, ExpectedName<T>(L));
}

template <class T>
bool IsInstance(lua_State* L, int index) {
  Box* box = BoxAt(L, index);
  if (!box) return false;
  if constexpr (kIsEngineObject<T>) {
    engine::Object* object = LiveObject(*box);
    return object && dynamic_cast<T*>(object);
  } else {
    return box->kind <= BoxKind::Pointer && Upcast(box->cls, box->object, typeid(T));
  }
}

// The accessor entry that `table` (an upvalue's pseudo-index) holds under the key at index 2, or null.
// `chained` follows the table's __index chain to the base classes' accessors.
Entry* AccessorAt(lua_State* L, int table, bool chained);
// Calls an accessor entry and raises its error, if any. Plain C: nothing of C++ is alive in it.
int CallAccessor(lua_State* L, Entry* entry);
// The key at `index` for messages.
const char* KeyName(lua_State* L, int index);

// The metamethods of every exported class's instances. __index and __newindex take the class's
// member tables as upvalues (methods and getters; setters and getters).
int InstanceIndex(lua_State* L) noexcept;
int InstanceNewIndex(lua_State* L) noexcept;
int HandleGc(lua_State* L) noexcept;
int ValueGc(lua_State* L) noexcept;
int DefaultToString(lua_State* L) noexcept;
// The exported null test: true for nil, a destroyed engine object and a released object. It answers on
// any engine object, also once the object is gone, where every other member access is an error.
int IsNullFunction(lua_State* L) noexcept;
inline constexpr const char* kNullTestName = "IsNull";

}  // namespace engine::lua::detail
