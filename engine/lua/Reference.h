// Registry references: C++'s hold on Lua values. Copies of a reference share one registry slot. A
// reference dies with its environment: once the environment is disposed it touches nothing, and the
// first use of it says so in the console log (once per reference, not once per frame).
// Main thread only; a reference may be destroyed on another thread, its slot then waits for the tick.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/lua/EnvCore.h"
#include "engine/lua/LuaApi.h"
#include "engine/lua/LuaError.h"
#include "engine/lua/Stack.h"

namespace engine::lua {

namespace detail {

struct RefSlot {
  RefSlot(std::shared_ptr<StateHandle> handle, int ref, std::string name)
      : handle(std::move(handle)), ref(ref), name(std::move(name)) {}
  ~RefSlot();
  RefSlot(const RefSlot&) = delete;
  RefSlot& operator=(const RefSlot&) = delete;

  // Holds a value other than nil.
  bool HoldsValue() const { return ref != LUA_NOREF && ref != LUA_REFNIL; }
  // The state, or null once the environment is gone, after logging (the first time) that `what`
  // was ignored.
  lua_State* LiveState(std::string_view what);

  std::shared_ptr<StateHandle> handle;  // null for a name without a value (a function looked up and missing)
  int ref;
  std::string name;  // what it was looked up by, for messages
  bool deadLogged = false;
};

// A reference to the value at `index` (nil makes a reference that holds nil).
std::shared_ptr<RefSlot> MakeSlot(lua_State* L, int index);

// Reads the value at `index` as a T for host code; a mismatch is a LuaError naming `describe()`.
template <class T, class Describe>
T Read(lua_State* L, int index, Describe&& describe) {
  using Key = StackKey<T>;
  static_assert(!std::is_reference_v<T> && !std::is_same_v<Key, std::string_view> && !std::is_same_v<Key, const char*>,
                "the value is popped before the caller sees it: read an owning type");
  try {
    return Stack<Key>::Get(L, index);
  } catch (const ConversionError& error) {
    throw LuaError(describe() + ": " + error.what());
  }
}

}  // namespace detail

class Reference {
 public:
  Reference() = default;

  // Holds nil: never bound, or bound to nil (a missing table field).
  bool IsNil() const { return !m_slot || !m_slot->HoldsValue(); }
  // Comes from an environment that is still alive.
  bool IsAlive() const { return m_slot && m_slot->handle && m_slot->handle->L; }
  // What it was looked up by ("NetMessageMgr.Process"); empty when not known.
  const std::string& Name() const;

  // Pushes the value (nil when it holds none). `L` must belong to the reference's environment.
  void Push(lua_State* L) const {
    if (!IsNil() && m_slot->handle == detail::EnvCore::Of(L).handle) [[likely]]
      lua_rawgeti(L, LUA_REGISTRYINDEX, m_slot->ref);
    else
      PushOther(L);
  }

  // The same Lua value (raw equality). A dead reference equals only its own copies.
  bool operator==(const Reference& other) const;

 protected:
  explicit Reference(std::shared_ptr<detail::RefSlot> slot) : m_slot(std::move(slot)) {}

  // The state for a read or write: a LuaError when the reference holds no environment at all, null
  // (logged once) when its environment is gone.
  lua_State* StateFor(std::string_view what) const;
  void SetName(std::string name);

  std::shared_ptr<detail::RefSlot> m_slot;

 private:
  // Nil, or the error of a reference used in another environment.
  void PushOther(lua_State* L) const;
};

}  // namespace engine::lua
