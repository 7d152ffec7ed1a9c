// An enum's values under the names that settings, content and scripts spell them with. The engine
// keeps one table per enum, beside the enum, and hands it out as a span, so that every reader (the
// settings, a content field, the scripts' enum table) reads the same list.
#pragma once

#include <span>
#include <string_view>
#include <utility>

namespace engine {

template <class E>
using EnumNameTable = std::span<const std::pair<std::string_view, E>>;

}  // namespace engine
