/*
 * Lists folders and files and edits path strings, keeping no state between calls. GetDirs and
 * GetFiles share ListFolder and differ in the filter they pass. GetFiles does not descend, so a
 * whole tree is listed by handing it the result of GetDirs. Filesystem queries take error codes,
 * so a folder that cannot be read ends as a log line, not an exception.
 */
#include "framework/core/PathCreater.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "framework/core/DebugHelper.h"

namespace GameCommon {

namespace {

namespace fs = std::filesystem;

using DebugTools::DebugHelper;
using DebugTools::DebugTypeEnum;

void LogPathError(const std::string& text) { DebugHelper::LogError(DebugTypeEnum::PathLog, text); }

// The entries of one folder that `keep` accepts, sorted by path. A folder that cannot be read is logged
// and gives none.
template <class Keep>
std::vector<fs::path> ListFolder(const fs::path& folder, const char* operation, Keep keep) {
  std::vector<fs::path> found;
  std::error_code error;
  fs::directory_iterator it(folder, error);
  // An error part-way ends the loop; entries found before it are still sorted and returned.
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    if (keep(*it)) found.push_back(it->path());
  }
  if (error) {
    LogPathError(std::string("PathCreater.") + operation + ": cannot read the folder " + folder.string() + ": " +
                 error.message());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// Follows links, so a link to a folder counts as a folder.
bool IsFolder(const fs::directory_entry& entry) {
  std::error_code ignored;
  return entry.is_directory(ignored);
}

// Accepts whatever is not known to be a folder, including a broken link or an entry whose type
// cannot be read.
bool IsFile(const fs::directory_entry& entry) {
  std::error_code ignored;
  return !entry.is_directory(ignored);
}

}  // namespace

std::vector<std::string> PathCreater::GetDirs(const std::string& rootPath) {
  std::error_code error;
  if (!fs::is_directory(rootPath, error)) {
    LogPathError("PathCreater.GetDirs: " + rootPath + " is not a folder; no folders listed");
    return {};
  }
  std::vector<std::string> dirs;
  // A folder link pointing back up the tree would make the walk endless, so each real folder is walked
  // once.
  std::set<fs::path> walked{fs::weakly_canonical(rootPath, error)};
  std::vector<fs::path> level{rootPath};
  // With a, a/x and b under the root, the first pass adds a and b, the second a/x, and the root is
  // appended after the loop.
  while (!level.empty()) {
    std::vector<fs::path> next;
    for (const fs::path& folder : level) {
      for (fs::path& child : ListFolder(folder, "GetDirs", IsFolder)) {
        // A folder reachable by two paths is listed once, under the path that reached it first.
        if (!walked.insert(fs::weakly_canonical(child, error)).second) continue;
        next.push_back(std::move(child));
      }
    }
    // Must come before the move below, which takes the contents of `next`.
    for (const fs::path& folder : next) dirs.push_back(folder.string());
    level = std::move(next);
  }
  dirs.push_back(rootPath);
  return dirs;
}

std::vector<std::string> PathCreater::GetFiles(const std::vector<std::string>& dirs) {
  std::vector<std::string> files;
  for (const std::string& dir : dirs) {
    for (const fs::path& file : ListFolder(dir, "GetFiles", IsFile)) files.push_back(file.string());
  }
  return files;
}

std::vector<std::string> PathCreater::RemovePathBySuffix(const std::vector<std::string>& paths,
                                                         const std::string& suffix) {
  std::vector<std::string> kept;
  for (const std::string& path : paths) {
    // The comparison is case-sensitive, and an empty suffix matches every path, so nothing is
    // kept.
    if (!path.ends_with(suffix)) kept.push_back(path);
  }
  return kept;
}

std::vector<std::string> PathCreater::ReplacePaths(const std::vector<std::string>& paths, const std::string& oldString,
                                                   const std::string& newString) {
  // An empty text is found at every position, so the loop below would never end.
  if (oldString.empty()) {
    LogPathError("PathCreater.ReplacePaths: the text to replace is empty; the paths are returned unchanged");
    return paths;
  }
  std::vector<std::string> replaced;
  replaced.reserve(paths.size());
  for (std::string path : paths) {
    // The search resumes after the inserted text, so a replacement containing `oldString` is not
    // replaced again: "a" to "aa" turns "a/a" into "aa/aa" and stops.
    for (size_t at = path.find(oldString); at != std::string::npos; at = path.find(oldString, at + newString.size())) {
      path.replace(at, oldString.size(), newString);
    }
    replaced.push_back(std::move(path));
  }
  return replaced;
}

void PathCreater::CreatePathHaveFileName(const std::string& path) {
  const size_t lastSlash = path.rfind('/');
  if (lastSlash == std::string::npos) return;
  // Each prefix up to and including a "/"; a leading "/" makes the first prefix the root itself.
  for (size_t slash = path.find('/'); slash != std::string::npos && slash <= lastSlash;
       slash = path.find('/', slash + 1)) {
    // For "a/b/c.txt" the slashes at 1 and 3 give "a/", then "a/b/". Parents come first because
    // create_directory makes one level only.
    const std::string prefix = path.substr(0, slash + 1);
    std::error_code error;
    if (fs::is_directory(prefix, error)) continue;
    fs::create_directory(prefix, error);
    // Something else of that name (a file) fails without an error code; the folder check catches both.
    std::error_code ignored;
    if (!fs::is_directory(prefix, ignored)) {
      LogPathError("PathCreater.CreatePathHaveFileName: cannot make the folder " + prefix + " for " + path + ": " +
                   (error ? error.message() : std::string("a file has that name")));
      // Deeper folders need this one, so the walk stops; those already made stay.
      return;
    }
  }
}

}  // namespace GameCommon
