// Engine-internal: small pieces of the console lines the object model writes.
#pragma once

#include <string>
#include <string_view>

namespace engine::detail {

// Names in log lines are quoted, so an empty or space-padded name is still visible.
inline std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  quoted.append(text).append("'");
  return quoted;
}

}  // namespace engine::detail
