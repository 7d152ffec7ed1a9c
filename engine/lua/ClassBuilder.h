// Class export: how the scripts see a C++ class.
//
//   env.Class<engine::Transform, engine::Component>("Transform")
//       .Method("SetParent", &engine::Transform::SetParent)
//       .Property("localPosition", &engine::Transform::localPosition, &engine::Transform::SetLocalPosition)
//       .Static("Find", ...);
//
// An instance is a userdata whose metatable finds methods (obj:SetParent(p)) and properties
// (obj.localPosition, obj.localPosition = v). A base class must be exported first; its members are
// found through every derived class. The class table, at the dotted global name, holds statics,
// static properties and constants; Class(...) and Class.New(...) construct. Exporting a name twice
// adds overloads, chosen by the arguments' number and types.
//
// Engine objects (engine::Object and below) are pushed by identity and never constructed from Lua;
// every engine instance answers IsNull(), also once its object is destroyed, where any other member
// access is an error. Other classes are values (copied into the userdata), shared (std::shared_ptr) or
// borrowed, depending on how the host hands them over (Stack.h). Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/lua/EnvCore.h"
#include "engine/lua/Export.h"
#include "engine/lua/Stack.h"

namespace engine::lua {

// A class table passed as an argument: how a script names a type for a generic host method (the
// effect class of EffectManager.Play<T>).
struct TypeArg {
  const std::type_info* type = nullptr;
  std::string_view name;  // the exported name

  template <class T>
  bool Is() const {
    return type && *type == typeid(T);
  }
};

namespace detail {

struct ClassDefinition {
  std::string_view name;
  const std::type_info* type = nullptr;
  int typeIndex = -1;
  const std::type_info* baseType = nullptr;
  int baseTypeIndex = -1;
  void* (*toBase)(void*) = nullptr;
  bool isEngineObject = false;
  bool (*isInstance)(const engine::Object*) = nullptr;
  void (*destroyValue)(void*) = nullptr;
};

// The class's info, made on first export; a second export under another name publishes the same class
// table there too.
ClassInfo& DefineClass(lua_State* L, const ClassDefinition& definition);

enum class Member { Method, Static, Getter, Setter, StaticGetter, StaticSetter, Constructor, Meta, Constant };
// Stores the value on top of the stack (popped): a closure for methods, statics and metamethods, a
// bare entry for accessors and constructors, any value for constants.
void AddMember(lua_State* L, const ClassInfo& cls, Member kind, std::string_view name);
// "Class.member", interned for the life of the environment.
const char* MemberName(lua_State* L, const ClassInfo& cls, std::string_view member);

// Pushes the table at the dotted global path, making the missing ones on the way.
void PushPathTable(lua_State* L, std::string_view path);
// Pushes the value at the dotted global path as the exports laid it out (read raw, nothing runs); nil
// where a step is missing or not a table.
void PushExportedPath(lua_State* L, std::string_view path);
// Sets the value on top (popped) at the dotted global path; functions join overloads already there.
void SetPath(lua_State* L, std::string_view path);
// The registry reference of the enum table at the dotted path, made on first use.
int EnumTable(lua_State* L, std::string_view path);

// A member function as a callable taking the exported class's object, so that a method inherited
// from an unexported base still finds its object through the exported class.
template <class M, class R, class Self, class... A>
struct BoundMethodOf {
  M method;
  R operator()(Self self, A... args) const { return (self.*method)(std::forward<A>(args)...); }
};
template <class T, class M>
struct BoundMethod;
template <class T, class R, class C, class... A>
struct BoundMethod<T, R (C::*)(A...)> : BoundMethodOf<R (C::*)(A...), R, T&, A...> {};
template <class T, class R, class C, class... A>
struct BoundMethod<T, R (C::*)(A...) const> : BoundMethodOf<R (C::*)(A...) const, R, const T&, A...> {};
template <class T, class R, class C, class... A>
struct BoundMethod<T, R (C::*)(A...) noexcept> : BoundMethodOf<R (C::*)(A...) noexcept, R, T&, A...> {};
template <class T, class R, class C, class... A>
struct BoundMethod<T, R (C::*)(A...) const noexcept> : BoundMethodOf<R (C::*)(A...) const noexcept, R, const T&, A...> {
};

template <class T, class F>
auto AsMethod(F fn) {
  if constexpr (std::is_member_function_pointer_v<F>)
    return BoundMethod<T, F>{{fn}};
  else
    return fn;
}

template <class T, class V, class C>
struct FieldGetter {
  V C::*field;
  const V& operator()(const T& self) const { return self.*field; }
};
template <class T, class V, class C>
struct FieldSetter {
  V C::*field;
  void operator()(T& self, const V& value) const { self.*field = value; }
};
template <class T, class F>
struct FieldOf;
template <class T, class V, class C>
struct FieldOf<T, V C::*> {
  using Getter = FieldGetter<T, V, C>;
  using Setter = FieldSetter<T, V, C>;
  static constexpr bool kWritable = !std::is_const_v<V>;
};

template <class V>
struct StaticGetter {
  V* variable;
  const V& operator()() const { return *variable; }
};
template <class V>
struct StaticSetter {
  V* variable;
  void operator()(const V& value) const { *variable = value; }
};

const ClassInfo* ClassOfTable(lua_State* L, int index);

}  // namespace detail

template <class T>
class ClassBuilder {
 public:
  ClassBuilder(lua_State* L, const detail::ClassInfo& info) : m_L(L), m_info(&info) {}

  const std::string& Name() const { return m_info->name; }

  // A constructor taking these parameters (a value class: the object is made in the userdata).
  template <class... A>
  ClassBuilder& Constructor();
  // A constructor making a std::shared_ptr<T>: the host and the scripts share the object.
  template <class... A>
  ClassBuilder& SharedConstructor();
  // Any factory; what it returns is what the script gets.
  template <class F>
  ClassBuilder& Constructor(F factory);

  // A member function, or a callable taking the object (T&, const T& or T*) first.
  template <class F>
  ClassBuilder& Method(std::string_view name, F fn);
  // A data member (writable unless const), or a getter: member function or callable taking the object.
  template <class G>
  ClassBuilder& Property(std::string_view name, G getter);
  template <class G, class S>
  ClassBuilder& Property(std::string_view name, G getter, S setter);

  template <class F>
  ClassBuilder& Static(std::string_view name, F fn);
  // A pointer to a static variable (writable unless const), or a getter callable.
  template <class G>
  ClassBuilder& StaticProperty(std::string_view name, G getter);
  template <class G, class S>
  ClassBuilder& StaticProperty(std::string_view name, G getter, S setter);
  // The one instance as the read-only static property "Instance", the way the scripts reach a
  // singleton (`UIManager.Instance:OpenUI(...)`). `instance` takes nothing and answers a reference or
  // a pointer: the object is lent to the scripts, never copied; a null pointer reads as nil.
  template <class F>
  ClassBuilder& Singleton(F instance);
  template <class V>
  ClassBuilder& Constant(std::string_view name, const V& value);

  // A metamethod of the instances: "__add", "__eq", "__lt", "__tostring", "__len", "__call", ...
  // __eq answers false for operands its callable does not take. __index, __newindex, __gc and
  // __name are the binder's.
  template <class F>
  ClassBuilder& Meta(std::string_view event, F fn);

  // A static that works on the Lua stack itself. It is plain C: it must keep no C++ object with a
  // destructor alive across a Lua error.
  ClassBuilder& Raw(std::string_view name, lua_CFunction fn) {
    lua_pushcfunction(m_L, fn);
    detail::AddMember(m_L, *m_info, detail::Member::Static, name);
    return *this;
  }

 private:
  // Instance accessors take the object first (Method); static ones do not.
  template <bool Method, class F>
  void AddAccessor(detail::Member kind, std::string_view name, F fn) {
    detail::PushEntry<F, Method>(m_L, std::move(fn), detail::MemberName(m_L, *m_info, name));
    detail::AddMember(m_L, *m_info, kind, name);
  }
  template <class F>
  void AddConstructor(F factory) {
    detail::PushEntry<F, false>(m_L, std::move(factory), detail::MemberName(m_L, *m_info, "New"));
    detail::AddMember(m_L, *m_info, detail::Member::Constructor, "New");
  }

  lua_State* m_L;
  const detail::ClassInfo* m_info;
};

template <class T>
template <class... A>
ClassBuilder<T>& ClassBuilder<T>::Constructor() {
  static_assert(!detail::kIsEngineObject<T>, "engine objects are made by the engine, not by scripts");
  AddConstructor([](A... args) -> T {
    if constexpr (std::is_constructible_v<T, A...>)
      return T(std::forward<A>(args)...);
    else
      return T{std::forward<A>(args)...};
  });
  return *this;
}

template <class T>
template <class... A>
ClassBuilder<T>& ClassBuilder<T>::SharedConstructor() {
  static_assert(!detail::kIsEngineObject<T>, "engine objects are made by the engine, not by scripts");
  AddConstructor([](A... args) -> std::shared_ptr<T> {
    if constexpr (std::is_constructible_v<T, A...>)
      return std::make_shared<T>(std::forward<A>(args)...);
    else
      return std::shared_ptr<T>(new T{std::forward<A>(args)...});
  });
  return *this;
}

template <class T>
template <class F>
ClassBuilder<T>& ClassBuilder<T>::Constructor(F factory) {
  AddConstructor(std::move(factory));
  return *this;
}

template <class T>
template <class F>
ClassBuilder<T>& ClassBuilder<T>::Method(std::string_view name, F fn) {
  detail::PushFunction<decltype(detail::AsMethod<T>(fn)), true>(m_L, detail::AsMethod<T>(std::move(fn)),
                                                                detail::MemberName(m_L, *m_info, name));
  detail::AddMember(m_L, *m_info, detail::Member::Method, name);
  return *this;
}

template <class T>
template <class G>
ClassBuilder<T>& ClassBuilder<T>::Property(std::string_view name, G getter) {
  if constexpr (std::is_member_object_pointer_v<G>) {
    using Field = detail::FieldOf<T, G>;
    AddAccessor<true>(detail::Member::Getter, name, typename Field::Getter{getter});
    if constexpr (Field::kWritable) AddAccessor<true>(detail::Member::Setter, name, typename Field::Setter{getter});
  } else {
    AddAccessor<true>(detail::Member::Getter, name, detail::AsMethod<T>(std::move(getter)));
  }
  return *this;
}

template <class T>
template <class G, class S>
ClassBuilder<T>& ClassBuilder<T>::Property(std::string_view name, G getter, S setter) {
  AddAccessor<true>(detail::Member::Getter, name, detail::AsMethod<T>(std::move(getter)));
  AddAccessor<true>(detail::Member::Setter, name, detail::AsMethod<T>(std::move(setter)));
  return *this;
}

template <class T>
template <class F>
ClassBuilder<T>& ClassBuilder<T>::Static(std::string_view name, F fn) {
  detail::PushFunction<F, false>(m_L, std::move(fn), detail::MemberName(m_L, *m_info, name));
  detail::AddMember(m_L, *m_info, detail::Member::Static, name);
  return *this;
}

template <class T>
template <class G>
ClassBuilder<T>& ClassBuilder<T>::StaticProperty(std::string_view name, G getter) {
  if constexpr (std::is_pointer_v<G> && !std::is_function_v<std::remove_pointer_t<G>>) {
    using V = std::remove_pointer_t<G>;
    AddAccessor<false>(detail::Member::StaticGetter, name, detail::StaticGetter<V>{getter});
    if constexpr (!std::is_const_v<V>)
      AddAccessor<false>(detail::Member::StaticSetter, name, detail::StaticSetter<V>{getter});
  } else {
    AddAccessor<false>(detail::Member::StaticGetter, name, std::move(getter));
  }
  return *this;
}

template <class T>
template <class G, class S>
ClassBuilder<T>& ClassBuilder<T>::StaticProperty(std::string_view name, G getter, S setter) {
  AddAccessor<false>(detail::Member::StaticGetter, name, std::move(getter));
  AddAccessor<false>(detail::Member::StaticSetter, name, std::move(setter));
  return *this;
}

template <class T>
template <class F>
ClassBuilder<T>& ClassBuilder<T>::Singleton(F instance) {
  using R = std::invoke_result_t<F&>;
  static_assert(std::is_lvalue_reference_v<R> || std::is_pointer_v<R>,
                "a singleton is lent to the scripts: its accessor answers a reference or a pointer");
  if constexpr (std::is_pointer_v<R>)
    AddAccessor<false>(detail::Member::StaticGetter, "Instance", std::move(instance));
  else
    // A pointer, because a returned const reference would be pushed as a copy.
    AddAccessor<false>(detail::Member::StaticGetter, "Instance",
                       [instance = std::move(instance)] { return std::addressof(std::invoke(instance)); });
  return *this;
}

template <class T>
template <class V>
ClassBuilder<T>& ClassBuilder<T>::Constant(std::string_view name, const V& value) {
  Stack<detail::StackKey<V>>::Push(m_L, value);
  detail::AddMember(m_L, *m_info, detail::Member::Constant, name);
  return *this;
}

template <class T>
template <class F>
ClassBuilder<T>& ClassBuilder<T>::Meta(std::string_view event, F fn) {
  const char* label = detail::MemberName(m_L, *m_info, event);
  if (event == "__eq") {
    detail::PushEntry<F, false>(m_L, std::move(fn), label);
    lua_pushcclosure(m_L, &detail::EqualityThunk, 1);
  } else {
    detail::PushFunction<F, false>(m_L, std::move(fn), label);
  }
  detail::AddMember(m_L, *m_info, detail::Member::Meta, event);
  return *this;
}

template <class E>
class EnumBuilder {
 public:
  EnumBuilder(lua_State* L, int table) : m_L(L), m_table(table) {}
  EnumBuilder& Value(std::string_view name, E value) {
    const std::pair<std::string_view, E> named{name, value};
    return Values(engine::EnumNameTable<E>(&named, 1));
  }
  // The enum's own name table, as the engine keeps it beside the enum: one list for every reader.
  EnumBuilder& Values(engine::EnumNameTable<E> names) {
    lua_rawgeti(m_L, LUA_REGISTRYINDEX, m_table);
    for (const auto& [name, value] : names) {
      lua_pushlstring(m_L, name.data(), name.size());
      Stack<E>::Push(m_L, value);
      lua_rawset(m_L, -3);
    }
    lua_pop(m_L, 1);
    return *this;
  }

 private:
  lua_State* m_L;
  int m_table;
};

namespace detail {

template <class T, class Base>
ClassBuilder<T> ExportClass(lua_State* L, std::string_view name) {
  static_assert(std::is_class_v<T>, "only classes are exported");
  ClassDefinition definition;
  definition.name = name;
  definition.type = &typeid(T);
  definition.typeIndex = TypeIndex<T>();
  if constexpr (!std::is_void_v<Base>) {
    static_assert(std::is_base_of_v<Base, T>, "the base class must be a base of the class");
    definition.baseType = &typeid(Base);
    definition.baseTypeIndex = TypeIndex<Base>();
    definition.toBase = [](void* object) -> void* { return static_cast<Base*>(static_cast<T*>(object)); };
  }
  definition.isEngineObject = kIsEngineObject<T>;
  if constexpr (kIsEngineObject<T>)
    definition.isInstance = [](const engine::Object* object) { return dynamic_cast<const T*>(object) != nullptr; };
  else if constexpr (!std::is_trivially_destructible_v<T>)
    definition.destroyValue = [](void* object) { static_cast<T*>(object)->~T(); };
  return ClassBuilder<T>(L, DefineClass(L, definition));
}

}  // namespace detail

template <>
struct Stack<TypeArg> {
  static void Push(lua_State* L, const TypeArg& type);
  static TypeArg Get(lua_State* L, int index);
  static bool Is(lua_State* L, int index) { return detail::ClassOfTable(L, index) != nullptr; }
};

}  // namespace engine::lua
