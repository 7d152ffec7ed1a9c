// Directory listing and directory making for the scripts, on local file paths. Listings are sorted by
// name within each folder so that every device answers in the same order. A folder that cannot be read
// is logged under PathLog and contributes nothing.
#pragma once

#include <string>
#include <vector>

namespace GameCommon {

class PathCreater {
 public:
  // Every folder below `rootPath`, level by level (its subfolders, then theirs, ...), then `rootPath`
  // itself last. Empty when `rootPath` is not a readable folder.
  static std::vector<std::string> GetDirs(const std::string& rootPath);
  // The files directly inside each folder, folder by folder.
  static std::vector<std::string> GetFiles(const std::vector<std::string>& dirs);
  static std::vector<std::string> RemovePathBySuffix(const std::vector<std::string>& paths, const std::string& suffix);
  // Every occurrence of `oldString` replaced; an empty `oldString` matches nothing.
  static std::vector<std::string> ReplacePaths(const std::vector<std::string>& paths, const std::string& oldString,
                                               const std::string& newString);
  // Makes the folders of a file's path ("a/b/c.txt" makes a and a/b, never the file). The last piece is
  // taken as the file name, so a path without "/" makes nothing.
  static void CreatePathHaveFileName(const std::string& path);
};

}  // namespace GameCommon
