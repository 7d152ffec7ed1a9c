// The Lua 5.4 C API as the binder includes it. Debian builds Lua as C, so lua_error unwinds with
// longjmp and skips C++ destructors: no C++ object with a destructor may be alive in a frame that a
// Lua error can cross. The binder keeps to that in two ways. Calls from C++ into Lua are protected
// calls that turn a Lua error into a LuaError exception; functions exported to Lua are trampolines
// that run every C++ step (and let its locals die) before they raise the Lua error.
#pragma once

#include <lua.hpp>
