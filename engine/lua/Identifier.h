// Whether a text can stand in a chunk as a plain Lua name. Any thread: a pure function.
#pragma once

#include <string_view>

namespace engine::lua {

// Letters, digits and '_' (in the C locale), not starting with a digit: what a chunk accepts as a
// variable or after a dot. Lua's keywords ("end") pass as well.
bool IsPlainIdentifier(std::string_view name);

}  // namespace engine::lua
