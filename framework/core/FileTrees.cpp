#include "framework/core/FileTrees.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <utility>

#include "engine/core/Debug.h"

namespace fs = std::filesystem;

namespace {

// The path with links followed, "." and ".." resolved and no trailing separator, for comparing folders.
fs::path Resolved(const fs::path& path) {
  fs::path resolved = fs::weakly_canonical(fs::absolute(path));
  if (resolved.filename().empty() && resolved.has_parent_path()) resolved = resolved.parent_path();
  return resolved;
}

bool IsSameOrInside(const fs::path& inner, const fs::path& outer) {
  auto mismatch = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
  return mismatch.first == outer.end();
}

// Refuses a destination that is the source or lies inside it (the copy would feed on itself) and, when
// `replacing`, one that holds the source (deleting it would take the source along).
void RefuseOverlap(std::string_view operation, const fs::path& src, const fs::path& dst, bool replacing) {
  const fs::path source = Resolved(src);
  const fs::path destination = Resolved(dst);
  const auto refuse = [&](std::string_view relation) {
    throw std::invalid_argument("Helpers." + std::string(operation) + ": the destination \"" + dst.string() + "\" " +
                                std::string(relation) + " the source \"" + src.string() + "\"; nothing was changed");
  };
  if (source == destination) refuse("is");
  if (IsSameOrInside(destination, source)) refuse("lies inside");
  if (replacing && IsSameOrInside(source, destination)) refuse("contains");
}

// The entries of a folder by name: files first, then sub-folders, so that every walk is the same.
struct FolderListing {
  std::vector<fs::path> files;
  std::vector<fs::path> folders;
};

FolderListing ListFolder(const fs::path& folder) {
  FolderListing listing;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.is_directory())
      listing.folders.push_back(entry.path());
    else if (entry.is_regular_file())
      listing.files.push_back(entry.path());
  }
  std::sort(listing.files.begin(), listing.files.end());
  std::sort(listing.folders.begin(), listing.folders.end());
  return listing;
}

void CopyTree(const fs::path& src, const fs::path& dst, const FileTrees::PathAction& func,
              const FileTrees::PathFilter& copies) {
  const fs::file_status existing = fs::symlink_status(dst);
  if (fs::is_directory(existing))
    fs::remove_all(dst);
  else if (fs::exists(existing))
    fs::remove(dst);
  fs::create_directories(dst);

  const FolderListing listing = ListFolder(src);
  for (const fs::path& file : listing.files) {
    if (!copies(file.string())) continue;
    const fs::path target = dst / file.filename();
    fs::copy_file(file, target);
    if (func) func(target.string());
  }
  for (const fs::path& folder : listing.folders) CopyTree(folder, dst / folder.filename(), func, copies);
}

void CopyAndReplace(std::string_view srcPath, std::string_view dstPath, const FileTrees::PathAction& func,
                    const FileTrees::PathFilter& copies) {
  const fs::path src(srcPath), dst(dstPath);
  // The destination is deleted first, so a missing source would leave nothing at all.
  if (!fs::is_directory(src))
    throw std::invalid_argument("Helpers.CopyAndReplaceDirectory: the source \"" + src.string() +
                                "\" is not a folder; nothing was changed");
  RefuseOverlap("CopyAndReplaceDirectory", src, dst, true);
  CopyTree(src, dst, func, copies);
}

// A file name has an extension when a dot is followed by at least one character; a leading dot counts,
// so ".keep" is no module, while "a." is one.
bool HasExtension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot != std::string::npos && dot + 1 < name.size();
}

struct ModuleFile {
  std::string name;
  std::string path;
};

// Every file below `folder`, each with its path as `relative` continued, in ListFolder's order. Linked
// folders are followed once: a link back up the tree would otherwise never end the walk.
void CollectModules(const fs::path& folder, const fs::path& relative, std::set<fs::path>& visited,
                    std::vector<ModuleFile>& out) {
  if (!visited.insert(fs::canonical(folder)).second) return;
  const FolderListing listing = ListFolder(folder);
  for (const fs::path& file : listing.files) {
    std::string path = (relative / file.filename()).generic_string();
    std::replace(path.begin(), path.end(), '\\', '/');
    out.push_back(ModuleFile{file.filename().string(), std::move(path)});
  }
  for (const fs::path& sub : listing.folders) CollectModules(sub, relative / sub.filename(), visited, out);
}

}  // namespace

void FileTrees::MoveFile(std::string_view srcPath, std::string_view dstPath) {
  const fs::path src(srcPath), dst(dstPath);
  if (!fs::is_directory(src))
    throw std::invalid_argument("Helpers.MoveFile: the source \"" + src.string() +
                                "\" is not a folder; nothing was copied");
  RefuseOverlap("MoveFile", src, dst, false);
  fs::create_directories(dst);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const fs::path target = dst / fs::relative(entry.path(), src);
    fs::create_directories(target.parent_path());
    fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
  }
}

void FileTrees::CopyAndReplaceDirectory(std::string_view srcPath, std::string_view dstPath, PathAction func,
                                        PathFilter filterFunc) {
  if (!filterFunc) filterFunc = [](const std::string&) { return true; };
  CopyAndReplace(srcPath, dstPath, func, filterFunc);
}

void FileTrees::CopyAndReplaceDirectory(std::string_view srcPath, std::string_view dstPath, PathAction func,
                                        const std::vector<std::string>& filter) {
  CopyAndReplace(srcPath, dstPath, func, [&filter](const std::string& path) {
    return std::none_of(filter.begin(), filter.end(),
                        [&path](const std::string& suffix) { return path.ends_with(suffix); });
  });
}

std::map<std::string, std::string> FileTrees::GetBundleLuaPath(std::string_view parentPath, std::string_view) {
  std::string parent(parentPath);
  std::replace(parent.begin(), parent.end(), '/', static_cast<char>(fs::path::preferred_separator));

  std::map<std::string, std::string> modules;
  for (const char* folderName : {"child", "config", "parent"}) {
    const fs::path relative = fs::path("lua") / folderName;
    const fs::path folder = fs::path(parent) / relative;
    if (!fs::is_directory(folder)) continue;

    std::vector<ModuleFile> files;
    std::set<fs::path> visited;
    CollectModules(folder, relative, visited, files);

    std::map<std::string, std::string> foundHere;
    for (ModuleFile& file : files) {
      if (HasExtension(file.name)) continue;
      if (auto seen = foundHere.find(file.name); seen != foundHere.end()) {
        engine::Debug::LogWarning("Helpers.GetBundleLuaPath: module \"" + file.name + "\" is in \"" + folder.string() +
                                  "\" twice: \"" + seen->second + "\" is used, \"" + file.path + "\" is ignored");
        continue;
      }
      foundHere.emplace(file.name, file.path);
      modules.emplace(std::move(file.name), std::move(file.path));
    }
  }
  return modules;
}
