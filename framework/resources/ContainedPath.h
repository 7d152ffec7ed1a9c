// The one rule for relative paths that come from outside (archive entries, delete-list lines) and are
// joined to a folder of ours: they must name something inside that folder on every platform the
// content is built on. Any thread.
#pragma once

#include <string>
#include <string_view>

namespace ContainedPath {

// Why `relative` could leave its folder ("" when it cannot): empty, rooted, a "." or ".." part, an
// empty part, a backslash, a drive or stream name, or a control character.
std::string Why(std::string_view relative);

}  // namespace ContainedPath
