// The patch mode of the packer: from two packed data folders of one content (an installed version and
// its successor), the update-server tree the content updater reads:
//   <server>/Android/<channel>/<appVersion>/UpdateVersion.txt                     "<new md5>&<new number>"
//   <server>/Android/<channel>/<appVersion>/<new md5>/<old md5>-<new md5>.zip     the patch archive
// The archive holds every bundle file of the new version that is new or whose bytes changed, under its
// path relative to the bundle folder, and, when files went away, "delete.txt" naming them one per line.
// Like Pack, the output depends on the inputs alone and every file is written new and renamed into
// place, the archive before the version file. Any thread.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bundlepack {

struct PatchOptions {
  std::filesystem::path oldData;
  std::filesystem::path newData;
  std::filesystem::path serverRoot;
  int channel = 0;
  int appVersion = 902;
};

struct PatchResult {
  std::string fromMd5;
  std::string toMd5;
  int toVersion = 0;
  std::filesystem::path versionFile;
  std::filesystem::path archive;
  // Relative to the bundle folder, sorted.
  std::vector<std::string> changed;
  std::vector<std::string> deleted;
};

// Throws PackError when a data folder lacks its version file or bundle folder, or when the new version
// is not newer (same MD5 or a number not above the old one): the client would never fetch such a patch.
PatchResult MakePatch(const PatchOptions& options);

}  // namespace bundlepack
