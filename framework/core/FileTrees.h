// Folder trees on disk: copies that keep or replace the destination, and the scan of a bundle folder's
// Lua modules. Runs on the caller's thread; file-system errors reach the caller.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class FileTrees {
 public:
  // Called with the destination path of each copied file.
  using PathAction = std::function<void(const std::string&)>;
  // Answers whether the file at a full source path is copied.
  using PathFilter = std::function<bool(const std::string&)>;

  // Copies (does not move) every file below the source folder into the same place below the
  // destination, overwriting; the source stays. Throws std::invalid_argument, before copying anything,
  // when the destination is the source or lies inside it; file-system errors reach the caller, and
  // files copied before one stay copied.
  static void MoveFile(std::string_view srcPath, std::string_view dstPath);
  // Replaces the destination with a copy of the source tree, keeping only the files `filterFunc`
  // accepts (all files when it is empty) and calling `func`, when given, with each copied file's
  // destination path. Throws std::invalid_argument, before deleting anything, when the source is not
  // a folder or when the destination is the source, inside it, or contains it.
  static void CopyAndReplaceDirectory(std::string_view srcPath, std::string_view dstPath, PathAction func,
                                      PathFilter filterFunc);
  // The same, copying every file whose full path ends with none of the strings in `filter`.
  static void CopyAndReplaceDirectory(std::string_view srcPath, std::string_view dstPath, PathAction func,
                                      const std::vector<std::string>& filter);

  // The Lua module map of a bundle folder: module name → path below `parentPath` ("lua/child/ui/Main"),
  // from the folders lua/child, lua/config and lua/parent in that order. Files without an extension are
  // modules; a name already mapped keeps its first path, so a module in "child" hides one in "parent".
  // Each folder is walked in a fixed order (a folder's files by name, then its sub-folders by name), and
  // a name met twice within one folder is logged as a warning naming both paths. `suffix` is not read.
  static std::map<std::string, std::string> GetBundleLuaPath(std::string_view parentPath, std::string_view suffix);
};
