#include "engine/lua/Function.h"

namespace engine::lua::detail {

lua_State* BeginCallFailed(RefSlot* slot) {
  if (!slot || !slot->HoldsValue()) throw NullFunctionError(slot ? slot->name : std::string());
  return slot->LiveState("call of the Lua function");
}

void ThrowCallError(lua_State* L, int status) {
  std::string message = ErrorText(L, -1);
  if (status == LUA_ERRERR) message = "error in the Lua error handler: " + message;
  throw LuaError(message);
}

int Traceback(lua_State* L) noexcept {
  const char* message = lua_tostring(L, 1);
  if (!message) {
    if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING)
      message = lua_tostring(L, -1);
    else
      message = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
  }
  luaL_traceback(L, L, message, 1);
  return 1;
}

std::string ErrorText(lua_State* L, int index) {
  std::size_t length = 0;
  if (lua_type(L, index) == LUA_TSTRING) {
    const char* text = lua_tolstring(L, index, &length);
    return std::string(text, length);
  }
  return std::string("(error object is a ") + luaL_typename(L, index) + " value)";
}

bool IsCallable(lua_State* L, int index) {
  if (lua_isfunction(L, index)) return true;
  if (luaL_getmetafield(L, index, "__call") == LUA_TNIL) return false;
  lua_pop(L, 1);
  return true;
}

}  // namespace engine::lua::detail
