// The version texts the update server and the data folder hand the updater, and the names it turns into
// paths. A version text reads as ("", 0) or as a pair that reads back the same once written the way the
// updater writes it; an MD5 text that is accepted is plain enough for an address and a file name; a
// relative path that ContainedPath accepts stays inside any folder it is joined to, on every platform.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "framework/resources/ContainedPath.h"
#include "framework/resources/ResourcesUpdateHelper.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

void CheckVersion(std::string_view text) {
  const auto [md5, number] = ResourcesUpdateHelper::parseVersion(text);
  if (md5.empty() && number == 0) return;
  const std::string written = md5 + "&" + std::to_string(number);
  const auto [md5Again, numberAgain] = ResourcesUpdateHelper::parseVersion(written);
  fuzz::Check(md5Again == md5 && numberAgain == number, "the version \"" + written + "\" reads back otherwise");
}

bool PlainMd5Character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
}

void CheckMd5(std::string_view text) {
  if (!ResourcesUpdateHelper::UnsafeMd5Reason(text).empty()) return;
  fuzz::Check(!text.empty(), "an empty MD5 text was accepted");
  for (const char c : text) fuzz::Check(PlainMd5Character(c), "an MD5 text with a character beyond [A-Za-z0-9._-]");
  fuzz::Check(text.find("..") == std::string_view::npos, "an MD5 text with \"..\" was accepted");
  fuzz::Check(text.find_first_not_of('.') != std::string_view::npos, "an MD5 text of dots only was accepted");
  // It becomes a file name of its own.
  fuzz::Check(ContainedPath::Why(text).empty(), "an accepted MD5 text is no contained path");
}

void CheckContained(std::string_view text) {
  if (!ContainedPath::Why(text).empty()) return;
  // Whatever another platform would read as a separator, a drive or the end of the name.
  for (const char c : text)
    fuzz::Check(c != '\\' && c != ':' && static_cast<unsigned char>(c) >= 0x20 && c != 0x7f,
                "an accepted path holds a character that means something to a file system");
  const std::filesystem::path base = "/data/folder";
  const std::filesystem::path relative(text);
  fuzz::Check(!relative.is_absolute() && !relative.has_root_path(), "an accepted path is rooted");
  for (const auto& part : relative) fuzz::Check(part != ".." && part != "." && !part.empty(), "a dot or empty part");
  const std::filesystem::path joined = (base / relative).lexically_normal();
  const std::filesystem::path back = joined.lexically_relative(base);
  fuzz::Check(!back.empty() && *back.begin() != ".." && back != ".", "an accepted path leaves its folder");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (fuzz::Silence(), true);
  (void)ready;
  const std::string_view text = fuzz::Text(data, size);
  CheckVersion(text);
  CheckMd5(text);
  CheckContained(text);
  return 0;
}
