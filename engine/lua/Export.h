// C++ callables exported to Lua. Each becomes a C closure over a userdata that holds the callable
// (an Entry). The closure's C function is the trampoline: Invoke converts the arguments, calls, pushes
// the results and catches every C++ exception, turning it into an error message; only after Invoke's
// frame is gone, with all its locals destroyed, does the trampoline raise the Lua error. That order
// matters because Debian's Lua is C and lua_error is a longjmp, which would skip those destructors.
//
// Arguments are converted left to right with Stack<T>; a reference parameter to an exported class
// reaches the object in the userdata. Results: void is none, a std::tuple or std::pair is several (out
// values follow the return value), anything else one. A returned const reference to a copyable class
// is copied; a returned non-const reference (a singleton's Instance()) or pointer is lent.
// Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/lua/EnvCore.h"
#include "engine/lua/Function.h"
#include "engine/lua/LuaApi.h"
#include "engine/lua/Objects.h"
#include "engine/lua/Stack.h"

namespace engine::lua {

namespace detail {

template <class... T>
struct TypeList {
  static constexpr std::size_t kSize = sizeof...(T);
};

// What a callable takes and gives. A member function takes its object first.
template <class F, class = void>
struct Signature;

template <class R, class... A>
struct Signature<R (*)(A...)> {
  using Result = R;
  using Params = TypeList<A...>;
};
template <class R, class... A>
struct Signature<R (*)(A...) noexcept> : Signature<R (*)(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...)> {
  using Result = R;
  using Params = TypeList<C&, A...>;
};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const> {
  using Result = R;
  using Params = TypeList<const C&, A...>;
};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) noexcept> : Signature<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const noexcept> : Signature<R (C::*)(A...) const> {};

// Function objects (lambdas, std::function): their call operator without the object.
template <class M>
struct CallOperator;
template <class R, class C, class... A>
struct CallOperator<R (C::*)(A...)> : Signature<R (*)(A...)> {};
template <class R, class C, class... A>
struct CallOperator<R (C::*)(A...) const> : Signature<R (*)(A...)> {};
template <class R, class C, class... A>
struct CallOperator<R (C::*)(A...) noexcept> : Signature<R (*)(A...)> {};
template <class R, class C, class... A>
struct CallOperator<R (C::*)(A...) const noexcept> : Signature<R (*)(A...)> {};
template <class F>
struct Signature<F, std::void_t<decltype(&F::operator())>> : CallOperator<decltype(&F::operator())> {};

// A parameter's value. The object of a method must be there: nil and a destroyed engine object are
// errors, where a pointer parameter reads them as null.
template <class P, bool Self>
decltype(auto) ArgAt(lua_State* L, int index) {
  using Key = StackKey<P>;
  if constexpr (Self && std::is_pointer_v<Key>)
    return InstanceAt<std::remove_pointer_t<Key>>(L, index, false);
  else
    return Stack<Key>::Get(L, index);
}

template <class P, bool Self>
bool ArgIs(lua_State* L, int index) {
  using Key = StackKey<P>;
  if constexpr (Self && std::is_pointer_v<Key>)
    return IsInstance<std::remove_pointer_t<Key>>(L, index);
  else
    return Stack<Key>::Is(L, index);
}

template <class T>
inline constexpr bool kIsOptional = false;
template <class T>
inline constexpr bool kIsOptional<std::optional<T>> = true;

// Parameters that must be given: all but trailing optionals.
template <class... P>
constexpr int RequiredCount() {
  constexpr bool optional[] = {kIsOptional<StackKey<P>>..., false};
  int required = static_cast<int>(sizeof...(P));
  while (required > 0 && optional[required - 1]) --required;
  return required;
}

template <class T>
inline constexpr bool kIsTuple = false;
template <class... T>
inline constexpr bool kIsTuple<std::tuple<T...>> = true;
template <class A, class B>
inline constexpr bool kIsTuple<std::pair<A, B>> = true;

template <class R, class V>
void PushOne(lua_State* L, V&& value) {
  using Bare = std::remove_cvref_t<R>;
  if constexpr (std::is_lvalue_reference_v<R> && ExportedClass<Bare>) {
    if constexpr (kIsEngineObject<Bare>)
      PushEngineObject(L, &value);
    else if constexpr (std::is_const_v<std::remove_reference_t<R>> && std::is_copy_constructible_v<Bare>)
      PushValue<Bare>(L, value);
    else
      PushPointer<Bare>(L, const_cast<Bare*>(&value), {});
  } else {
    Stack<StackKey<R>>::Push(L, std::forward<V>(value));
  }
}

template <class Tuple, std::size_t... I>
int PushAll(lua_State* L, Tuple& values, std::index_sequence<I...>) {
  (PushOne<std::tuple_element_t<I, Tuple>>(L, std::get<I>(std::move(values))), ...);
  return static_cast<int>(sizeof...(I));
}

// Pushes what the callable answered; returns how many values that is.
template <class R, class V>
int PushResult(lua_State* L, V&& value) {
  using Bare = std::remove_cvref_t<R>;
  if constexpr (kIsTuple<Bare>) {
    constexpr std::size_t kCount = std::tuple_size_v<Bare>;
    if constexpr (kCount > 8)
      if (!lua_checkstack(L, static_cast<int>(kCount))) throw LuaError("Lua stack overflow pushing results");
    return PushAll(L, value, std::make_index_sequence<kCount>{});
  } else {
    PushOne<R>(L, std::forward<V>(value));
    return 1;
  }
}

template <class R, bool Method, class F, class... P, std::size_t... I>
int Call(lua_State* L, F& fn, bool& converting, TypeList<P...>, std::index_sequence<I...>) {
  using Args = std::tuple<decltype(ArgAt < P, Method && I == 0 > (L, 1))...>;
  // Braces: the arguments are read in order, so an error names the first bad one.
  Args args{ArgAt < P, Method && I == 0 > (L, static_cast<int>(I) + 1)...};
  converting = false;
  if constexpr (std::is_void_v<R>) {
    std::invoke(fn, std::forward<std::tuple_element_t<I, Args>>(std::get<I>(args))...);
    return 0;
  } else {
    return PushResult<R>(L, std::invoke(fn, std::forward<std::tuple_element_t<I, Args>>(std::get<I>(args))...));
  }
}

template <class F>
struct EntryFor : Entry {
  F fn;
};

// With a C++ exception in flight: pushes "where: name: message" and returns -1. During argument
// conversion a ConversionError is told as the bad argument it was.
int PushCaughtError(lua_State* L, const char* name, bool converting) noexcept;

template <class F, bool Method>
int Invoke(lua_State* L, Entry* entry) noexcept {
  using S = Signature<F>;
  bool converting = true;
  try {
    return Call<typename S::Result, Method>(L, static_cast<EntryFor<F>*>(entry)->fn, converting, typename S::Params{},
                                            std::make_index_sequence<S::Params::kSize>{});
  } catch (...) {
    return PushCaughtError(L, entry->name, converting);
  }
}

template <bool Method, class... P, std::size_t... I>
bool AcceptsAll(lua_State* L, TypeList<P...>, std::index_sequence<I...>) {
  const int given = lua_gettop(L);
  if (given < RequiredCount<P...>() || given > static_cast<int>(sizeof...(P))) return false;
  return (ArgIs < P, Method && I == 0 > (L, static_cast<int>(I) + 1) && ...);
}

template <class F, bool Method>
bool Accepts(lua_State* L) noexcept {
  using S = Signature<F>;
  return AcceptsAll<Method>(L, typename S::Params{}, std::make_index_sequence<S::Params::kSize>{});
}

// Pushes a userdata holding `value` (Derived is a Finalized with the value in it); the collector
// destroys it when the type has a destructor.
template <class Derived, class T>
Derived* PushFinalized(lua_State* L, T value) {
  static_assert(alignof(Derived) <= alignof(void*), "userdata memory is aligned for pointers only");
  auto* made = new (lua_newuserdatauv(L, sizeof(Derived), 0)) Derived{{}, std::move(value)};
  if constexpr (!std::is_trivially_destructible_v<T>) {
    made->destroy = [](Finalized* self) noexcept { static_cast<Derived*>(self)->~Derived(); };
    lua_rawgeti(L, LUA_REGISTRYINDEX, EnvCore::Of(L).finalizerMeta);
    lua_setmetatable(L, -2);
  }
  return made;
}

// A host object owned by a Lua userdata: the state of a plain C function, as its upvalue.
template <class T>
struct Owned : Finalized {
  T value;
};
template <class T>
T& PushOwned(lua_State* L, T value) {
  return PushFinalized<Owned<T>>(L, std::move(value))->value;
}

// Pushes the bare entry userdata (accessors and constructors are kept so). `name` must outlive the
// environment: interned names and literals do.
template <class F, bool Method>
Entry* PushEntry(lua_State* L, F fn, const char* name) {
  Entry* entry = PushFinalized<EntryFor<F>>(L, std::move(fn));
  entry->invoke = &Invoke<F, Method>;
  entry->accepts = &Accepts<F, Method>;
  entry->name = name;
  return entry;
}

// The trampolines. Thunk calls its one entry; OverloadThunk the first entry of its array whose
// parameters fit the arguments; ConstructThunk is OverloadThunk behind a class table's __call, which
// drops the class table; EqualityThunk answers false for operands its entry does not take.
int Thunk(lua_State* L) noexcept;
int OverloadThunk(lua_State* L) noexcept;
int ConstructThunk(lua_State* L) noexcept;
int EqualityThunk(lua_State* L) noexcept;
// The __gc of the finalizer metatable.
int FinalizerGc(lua_State* L) noexcept;

// Pushes `fn` as a Lua function.
template <class F, bool Method = false>
void PushFunction(lua_State* L, F fn, const char* name) {
  PushEntry<F, Method>(L, std::move(fn), name);
  lua_pushcclosure(L, &Thunk, 1);
}

// Stores the function on top of the stack (popped) as table[key]; a function already exported there
// becomes one overload among several.
void StoreFunction(lua_State* L, int table, std::string_view key);

}  // namespace detail

// A host callable handed to Lua becomes a Lua function; a Lua function handed to the host becomes a
// std::function calling it through a lua::Function (and goes back to Lua as the same function).
template <class R, class... A>
struct Stack<std::function<R(A...)>> {
  static void Push(lua_State* L, const std::function<R(A...)>& fn) {
    if (!fn) return lua_pushnil(L);
    if (const auto* script = fn.template target<Function<R(A...)>>()) return script->Push(L);
    detail::PushFunction(L, fn, "function");
  }
  static std::function<R(A...)> Get(lua_State* L, int index) {
    Function<R(A...)> script = Stack<Function<R(A...)>>::Get(L, index);
    if (!script) return nullptr;
    return std::function<R(A...)>(std::move(script));
  }
  static bool Is(lua_State* L, int index) { return Stack<Function<R(A...)>>::Is(L, index); }
};

}  // namespace engine::lua
