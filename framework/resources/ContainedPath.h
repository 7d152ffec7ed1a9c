// The one rule for names that come from outside (scripts, the manifest, load records, version files,
// archive entries, delete-list lines, servers) and are joined to a folder of ours or put into an address:
// they must name something inside that folder on every platform the content is built on. The rule itself
// is the engine's (engine::bundle::CheckRelativePath), so that the content reader and the framework can
// never disagree about a name. Any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ContainedPath {

// Why `relative` could leave its folder ("" when it cannot): empty, rooted, a "." or ".." part, an
// empty part, a backslash, a drive or stream name, or a control character.
std::string Why(std::string_view relative);
// Why `name` cannot be one file or folder name inside a folder: Why, or a "/" in it.
std::string WhyNotOneName(std::string_view name);

// `text` fit for a log line: in double quotes, control characters and quotes escaped, and cut after
// `limit` bytes with the full length said, so that a refused name can neither forge lines nor flood the
// log.
std::string Quoted(std::string_view text, std::size_t limit = 120);

}  // namespace ContainedPath
