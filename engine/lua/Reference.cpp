/*
 * Releases, creates and compares registry slots, and decides what a use without a live environment
 * yields. Copies of a reference share one RefSlot, whose StateHandle has a null L once the state
 * is gone; release, comparison and StateFor test that before touching Lua. The name sits in the
 * slot for messages only.
 */
#include "engine/lua/Reference.h"

#include "engine/core/Debug.h"

namespace engine::lua {
namespace detail {

RefSlot::~RefSlot() {
  if (!HoldsValue() || !handle) return;
  // Only the main thread may touch the Lua state, so other threads queue the ref number under the
  // mutex.
  if (std::this_thread::get_id() == handle->mainThread) {
    if (handle->L) luaL_unref(handle->L, LUA_REGISTRYINDEX, ref);
    return;
  }
  try {
    std::lock_guard lock(handle->deferredMutex);
    if (handle->acceptsDeferred) handle->deferredUnrefs.push_back(ref);
  } catch (...) {
    // The slot stays taken until the environment closes: a few bytes, not a crash in a destructor.
  }
}

lua_State* RefSlot::LiveState(std::string_view what) {
  if (handle && handle->L) return handle->L;
  if (!deadLogged) {
    deadLogged = true;
    Debug::LogError("Lua: " + std::string(what) + (name.empty() ? "" : " '" + name + "'") +
                    " ignored: its Lua environment was disposed");
  }
  return nullptr;
}

std::shared_ptr<RefSlot> MakeSlot(lua_State* L, int index) {
  auto slot = std::make_shared<RefSlot>(EnvCore::Of(L).handle, LUA_NOREF, std::string());
  lua_pushvalue(L, index);
  // The slot exists before the ref is taken, so a failed allocation leaks no registry entry. Nil
  // yields LUA_REFNIL, which HoldsValue rejects.
  slot->ref = luaL_ref(L, LUA_REGISTRYINDEX);
  return slot;
}

}  // namespace detail

const std::string& Reference::Name() const {
  static const std::string kNone;
  return m_slot ? m_slot->name : kNone;
}

void Reference::PushOther(lua_State* L) const {
  if (IsNil()) {
    lua_pushnil(L);
    return;
  }
  throw LuaError("a reference" + (m_slot->name.empty() ? "" : " to '" + m_slot->name + "'") +
                 " was used in a Lua environment other than its own");
}

bool Reference::operator==(const Reference& other) const {
  if (IsNil() || other.IsNil()) return IsNil() == other.IsNil();
  if (m_slot == other.m_slot) return true;
  // Ref numbers mean something only within one registry, so slots of different environments never
  // compare equal.
  if (m_slot->handle != other.m_slot->handle || !IsAlive()) return false;
  lua_State* L = m_slot->handle->L;
  detail::StackRestore restore(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, m_slot->ref);
  lua_rawgeti(L, LUA_REGISTRYINDEX, other.m_slot->ref);
  return lua_rawequal(L, -1, -2);
}

lua_State* Reference::StateFor(std::string_view what) const {
  if (!m_slot || !m_slot->handle)
    throw LuaError(std::string(what) + (Name().empty() ? "" : " '" + Name() + "'") +
                   " through a reference that belongs to no Lua environment");
  return m_slot->LiveState(what);
}

void Reference::SetName(std::string name) {
  // A name without a value gets a slot with no handle, on which StateFor throws instead of
  // logging.
  if (!m_slot) m_slot = std::make_shared<detail::RefSlot>(nullptr, LUA_NOREF, std::string());
  m_slot->name = std::move(name);
}

}  // namespace engine::lua
