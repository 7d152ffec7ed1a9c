// Typed script functions: lua::Function<R(Args...)> calls a Lua function (or any callable Lua value)
// through a protected call with a traceback. R is void, one value, or a std::tuple / std::pair of
// several results. A script error comes back as LuaError; an empty function (the script had no such
// function) raises NullFunctionError; a function of a disposed environment does nothing, answers R{}
// and logs once. Main thread only.
#pragma once

#include <cstddef>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/lua/LuaError.h"
#include "engine/lua/Reference.h"
#include "engine/lua/Stack.h"

namespace engine::lua {

namespace detail {

// The message handler of every protected call: the error message followed by the Lua traceback.
int Traceback(lua_State* L) noexcept;
// The slow ends of BeginCall: NullFunctionError for an empty function, null (logged once) for a dead
// one, a LuaError when the stack cannot grow.
lua_State* BeginCallFailed(RefSlot* slot);
// Throws the LuaError of a failed protected call.
[[noreturn]] void ThrowCallError(lua_State* L, int status);

// Pushes the traceback handler and the function, with room for `arguments` more; null (logged once)
// when the environment is gone. Throws NullFunctionError for an empty function. Inline: this is the
// path of every per-frame script call.
inline lua_State* BeginCall(RefSlot* slot, int arguments) {
  if (!slot || !slot->HoldsValue() || !slot->handle->L) [[unlikely]]
    return BeginCallFailed(slot);
  lua_State* L = slot->handle->L;
  // The handler, the function, the arguments and what pushing an object takes on the way.
  if (!lua_checkstack(L, arguments + 8)) [[unlikely]]
    throw LuaError("Lua stack overflow calling '" + slot->name + "'");
  lua_pushcfunction(L, &Traceback);
  lua_rawgeti(L, LUA_REGISTRYINDEX, slot->ref);
  return L;
}

// lua_pcall with the handler at `handler`; a LuaError with the traceback when the call fails.
inline void ProtectedCall(lua_State* L, int arguments, int results, int handler) {
  const int status = lua_pcall(L, arguments, results, handler);
  if (status != LUA_OK) [[unlikely]]
    ThrowCallError(L, status);
}
// The error message at `index`, whatever the error object is.
std::string ErrorText(lua_State* L, int index);
// A function, or a value whose metatable has __call.
bool IsCallable(lua_State* L, int index);

// Names a result in conversion errors.
struct ResultLabel {
  int number;
  std::string operator()() const { return "result #" + std::to_string(number) + " of a Lua function"; }
};

template <class R>
struct Results {
  static constexpr int kCount = 1;
  static R Read(lua_State* L, int first) { return detail::Read<R>(L, first, ResultLabel{1}); }
};

template <>
struct Results<void> {
  static constexpr int kCount = 0;
};

template <class... T>
struct Results<std::tuple<T...>> {
  static constexpr int kCount = sizeof...(T);
  static std::tuple<T...> Read(lua_State* L, int first) { return ReadAll(L, first, std::index_sequence_for<T...>{}); }

 private:
  template <std::size_t... I>
  static std::tuple<T...> ReadAll(lua_State* L, int first, std::index_sequence<I...>) {
    return std::tuple<T...>{detail::Read<T>(L, first + static_cast<int>(I), ResultLabel{static_cast<int>(I) + 1})...};
  }
};

template <class A, class B>
struct Results<std::pair<A, B>> {
  static constexpr int kCount = 2;
  static std::pair<A, B> Read(lua_State* L, int first) {
    auto [a, b] = Results<std::tuple<A, B>>::Read(L, first);
    return std::pair<A, B>(std::move(a), std::move(b));
  }
};

}  // namespace detail

template <class Signature>
class Function;

template <class R, class... Args>
class Function<R(Args...)> : public Reference {
 public:
  Function() = default;
  // The callable value at `index` (nil gives an empty function).
  static Function At(lua_State* L, int index) { return Function(detail::MakeSlot(L, index)); }

  R operator()(Args... args) const;

  // False for an empty function; a dead one is still "bound" and its calls do nothing.
  explicit operator bool() const { return !IsNil(); }

 private:
  friend class Table;
  friend class LuaEnv;
  using Reference::Reference;
};

template <class R, class... Args>
R Function<R(Args...)>::operator()(Args... args) const {
  constexpr int kArguments = static_cast<int>(sizeof...(Args));
  lua_State* L = detail::BeginCall(m_slot.get(), kArguments);
  if (!L) [[unlikely]] {
    if constexpr (std::is_void_v<R>)
      return;
    else
      return R{};
  }
  const int handler = lua_gettop(L) - 1;
  detail::StackRestore restore(L, handler - 1);
  (Stack<detail::StackKey<Args>>::Push(L, args), ...);
  detail::ProtectedCall(L, kArguments, detail::Results<R>::kCount, handler);
  if constexpr (!std::is_void_v<R>) return detail::Results<R>::Read(L, handler + 1);
}

template <class Signature>
struct Stack<Function<Signature>> {
  static void Push(lua_State* L, const Function<Signature>& function) { function.Push(L); }
  static Function<Signature> Get(lua_State* L, int index) {
    if (lua_isnoneornil(L, index)) return Function<Signature>();
    if (!detail::IsCallable(L, index)) detail::ThrowTypeError(L, index, "function");
    return Function<Signature>::At(L, index);
  }
  static bool Is(lua_State* L, int index) { return lua_isnoneornil(L, index) || detail::IsCallable(L, index); }
};

}  // namespace engine::lua
