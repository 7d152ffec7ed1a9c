/*
 * Builds the null-call message; an empty name drops its quotes and leading space too.
 */
#include "engine/lua/LuaError.h"

namespace engine::lua {

NullFunctionError::NullFunctionError(const std::string& name)
    : LuaError("null function" + (name.empty() ? std::string() : " '" + name + "'") +
               ": the script has no function there to call") {}

}  // namespace engine::lua
