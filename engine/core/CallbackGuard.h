// Engine-internal: runs one engine callback so that an exception escaping it ends only that callback.
#pragma once

#include <string_view>

namespace engine::detail {

// Call only from inside a catch block: logs "Exception in <Type>.<Callback>: <what>" for the exception
// being handled.
void LogCallbackException(std::string_view typeName, std::string_view callbackName);

template <class F>
void GuardedCall(std::string_view typeName, std::string_view callbackName, F&& call) {
  try {
    call();
  } catch (...) {
    LogCallbackException(typeName, callbackName);
  }
}

}  // namespace engine::detail
