// HTTP header lists as the web request keeps them: name and value pairs in the order they came, with
// lookups that compare names without case, as HTTP does. Any thread (pure functions).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

using WebHeaders = std::vector<std::pair<std::string, std::string>>;

// ASCII case-insensitive equality of two header names.
bool SameHeaderName(std::string_view a, std::string_view b);
// The first header named `name`, or null.
const std::string* FindHeader(const WebHeaders& headers, std::string_view name);

}  // namespace engine
