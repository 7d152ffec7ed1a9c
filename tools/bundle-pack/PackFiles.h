// The packer's dealings with files and bytes: its one error type, reading and atomic writing, the
// source folder's listing and glob matching, and the checksums it stamps on what it writes. Any
// thread; the functions share no state.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/ContentError.h"

namespace bundlepack {

// Every failure of a pack: a content error whose source is the description or a content file and
// whose place in it is the entry (`bundles["ui/login"].files[1]`, or a JSON pointer inside a content
// file); what() is "<file>: <entry>: <detail>", or "<file>: <detail>" without an entry.
class PackError : public engine::ContentError {
 public:
  PackError(std::string file, std::string entry, std::string detail)
      : ContentError(std::move(file), std::move(entry), std::move(detail)) {}

  const std::string& file() const { return source(); }
  const std::string& entry() const { return jsonPath(); }
};

// Throws PackError naming `shownAs` (default: the path).
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path, const std::string& shownAs = {});

// Writes a new file beside `target` and renames it over `target`, making the folders on the way: a
// reader sees the old file or the new one, never a part. Throws PackError naming `target`.
void WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);
void WriteFileAtomically(const std::filesystem::path& target, std::string_view text);

// Regular files under `folder` at any depth, as relative paths with "/" separators, sorted (byte
// order). Empty when the folder does not exist.
std::vector<std::string> ListFiles(const std::filesystem::path& folder);

// `pattern` against a relative path: "*" matches within one path part, "**" as a whole part any
// number of parts (none included), "?" one character other than "/". Case counts.
bool GlobMatch(std::string_view pattern, std::string_view path);

// Lower-case hex.
std::string Md5Hex(std::span<const std::uint8_t> bytes);
std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

}  // namespace bundlepack
