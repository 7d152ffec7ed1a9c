// The description of a content source: which files make which bundles, and what else goes into the
// data folder. A JSON file in (or beside) the source folder, by default "bundles.json":
//
//   { "appVer": "1.2.0",                  the content version scripts read from PackageInfo.txt
//     "version": 902,                     the number in UpdateVersion.txt ("<md5>&902")
//     "offset": 16,                       optional: bytes of padding before every bundle's archive
//     "bundles": {
//       "ui/login": { "files": ["ui/login/**"], "mainAsset": "ui/login/login.prefab", "offset": 0 },
//       "parent/scenes/city": { "files": ["scenes/City.scene"] } },
//     "lua": "lua",                       optional: the module folder with child/, config/, parent/
//     "resources": "Resources",           optional: copied into the data folder's Resources/
//     "scenes": "Scenes",                 optional: copied into the data folder's Scenes/ (built-in scenes)
//     "proto": "proto",                   optional: the .proto schemas (any depth), compiled by protoc
//                                         into one descriptor set for the scripts' pb module
//     "copy": ["settings.json"] }         optional: files (globs) copied to the same place in the data folder
//
// Bundle names are lower-case relative paths; "files" are globs over the source folder (see
// GlobMatch), each of which must match something. Every problem is a PackError naming the
// description file and the entry (`bundles["ui/login"].files[0]`). Any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace bundlepack {

struct DescribedBundle {
  std::string name;
  std::vector<std::string> files;
  // As written ("" for none); the packer lower-cases it.
  std::string mainAsset;
  std::optional<std::uint64_t> offset;
  // Where it sits in the description, for errors: bundles["ui/login"].
  std::string entry;
};

struct PackDescription {
  // The file it was read from, which errors name.
  std::string file;
  std::string appVer;
  int version = 0;
  std::uint64_t offset = 0;
  // Sorted by name.
  std::vector<DescribedBundle> bundles;
  // Relative to the source folder; "" when not given.
  std::string luaFolder;
  std::string resourcesFolder;
  std::string scenesFolder;
  std::string protoFolder;
  std::vector<std::string> copy;

  // Throws PackError naming `file`.
  static PackDescription Read(const std::filesystem::path& file);
  static PackDescription Parse(const nlohmann::json& document, const std::string& file);
};

// The largest offset a description may ask for: padding is for hiding an archive's start, not for
// shipping gigabytes of nothing.
inline constexpr std::uint64_t kMaxOffset = 1u << 20;

}  // namespace bundlepack
