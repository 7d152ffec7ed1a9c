// Threads: ApplyPatch's extraction, bundle check and placing (CheckIncomingBundles, PlaceIncoming) run on a
// thread-pool task; the rest of it, and everything else here, on the main thread.
#include "framework/resources/ResourcesUpdateHelper.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <unordered_set>

#include "engine/content/AssetBundle.h"
#include "engine/content/BundleFormat.h"
#include "engine/core/Debug.h"
#include "engine/core/Text.h"
#include "engine/core/ThreadPool.h"
#include "framework/core/ApplicationSettings.h"
#include "framework/core/DecimalText.h"
#include "framework/core/ICompression.h"
#include "framework/resources/AssetBundleManager.h"
#include "framework/resources/AssetBundlePath.h"
#include "framework/resources/ContainedPath.h"
#include "framework/resources/UpdateSteps.h"

namespace fs = std::filesystem;

namespace {

fs::path WithoutTrailingSeparator(const std::string& path) {
  std::string text = path;
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return fs::path(text);
}

}  // namespace

std::pair<std::string, int> ResourcesUpdateHelper::parseVersion(std::string_view text) {
  const std::size_t amp = text.find('&');
  if (amp == std::string_view::npos) return {"", 0};
  std::string_view number = text.substr(amp + 1);
  if (const std::size_t next = number.find('&'); next != std::string_view::npos) number = number.substr(0, next);
  const std::optional<int> value = ParseDecimalInt(number);
  if (!value) return {"", 0};
  return {std::string(text.substr(0, amp)), *value};
}

void ResourcesUpdateHelper::CalculateVersionDiff(const Md5Table* oldDic, const Md5Table& newDic,
                                                 std::vector<std::string>& toUpdate,
                                                 std::vector<std::string>& toDelete) {
  toUpdate.clear();
  toDelete.clear();
  if (!oldDic || oldDic->empty()) {
    toUpdate = newDic.Keys();
    return;
  }
  std::unordered_set<std::string> kept;
  for (const auto& [name, md5] : newDic) {
    const std::string* old = oldDic->Find(name);
    if (!old) {
      toUpdate.push_back(name);
      continue;
    }
    if (*old != md5) toUpdate.push_back(name);
    kept.insert(name);
  }
  for (const auto& [name, md5] : *oldDic)
    if (!kept.contains(name)) toDelete.push_back(name);
}

void ResourcesUpdateHelper::ProcessDiff(const std::string& zipPath, const std::string& resPath,
                                        const std::string& version) {
  ApplyPatch(zipPath, resPath, version, false, {});
}

void ResourcesUpdateHelper::ApplyPatch(const std::string& zipPath, const std::string& resPath,
                                       const std::string& version, bool removeArchive, ApplyDone done) {
  const fs::path target = WithoutTrailingSeparator(resPath);
  const fs::path incoming = IncomingFolderFor(resPath);
  // Left by an apply that stopped: the patch comes whole again from the archive.
  std::error_code staleError;
  fs::remove_all(incoming, staleError);
  // A delete list still in the folder was left by an apply that stopped before using it: it belongs to
  // that patch, and the one this archive carries (if any) replaces it.
  fs::remove(target / kDeleteList, staleError);
  std::shared_ptr<ICompression> extractor = ApplicationSettings::GlobalCompresser();
  ICompression::Task task = engine::ThreadPool::Run([extractor, zipPath, target, incoming] {
    extractor->DeCompressSync(zipPath, incoming.string(), true, {});
    CheckIncomingBundles(incoming);
    PlaceIncoming(incoming, target);
  });
  task->OnCompleted([task, zipPath, resPath, incoming, version, removeArchive, done = std::move(done)] {
    std::error_code ec;
    auto finish = [&](bool ok, const std::string& error) {
      if (!ok) {
        engine::Debug::LogError("ProcessDiff: the patch " + zipPath + " was not applied to " + resPath + ": " + error +
                                "; the installed version stays, so the next check applies the patch again");
      }
      fs::remove_all(incoming, ec);
      if (removeArchive) fs::remove(zipPath, ec);
      if (done) done(ok, error);
    };
    if (task->Failed()) {
      finish(false, task->Error());
      return;
    }
    UpdateSteps::Reached(UpdateSteps::kExtracted);
    try {
      ApplyDeleteList(resPath);
      UpdateSteps::Reached(UpdateSteps::kDeleteListApplied);
      if (removeArchive) {
        fs::remove(zipPath, ec);
        UpdateSteps::Reached(UpdateSteps::kArchiveRemoved);
      }
      WriteVersionFile(VersionFileFor(resPath), version);
      UpdateSteps::Reached(UpdateSteps::kVersionWritten);
    } catch (const std::exception& e) {
      finish(false, e.what());
      return;
    }
    finish(true, {});
  });
}

std::string ResourcesUpdateHelper::IncomingFolderFor(const std::string& resPath) {
  fs::path incoming = WithoutTrailingSeparator(resPath);
  incoming += ".incoming";
  return incoming.string();
}

namespace {

// The files of the incoming folder, by path relative to it, in the order they are put in place: the
// manifest bundle last, as the packer writes it, so that a stop half-way never leaves a manifest that
// names bundles not yet there.
std::vector<std::pair<std::string, fs::path>> IncomingFiles(const fs::path& incoming) {
  std::vector<std::pair<std::string, fs::path>> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(incoming, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::file_status status = it->symlink_status(ec);
    if (ec) break;
    if (fs::is_regular_file(status))
      files.emplace_back(it->path().lexically_relative(incoming).generic_string(), it->path());
  }
  if (ec) throw std::runtime_error("cannot list the extracted patch in " + incoming.string() + ": " + ec.message());
  const std::string manifest(engine::bundle::kManifestBundleName);
  std::sort(files.begin(), files.end(), [&manifest](const auto& a, const auto& b) {
    return std::make_pair(a.first == manifest, a.first) < std::make_pair(b.first == manifest, b.first);
  });
  return files;
}

}  // namespace

void ResourcesUpdateHelper::CheckIncomingBundles(const std::string& incoming) {
  for (const auto& [name, file] : IncomingFiles(incoming)) {
    if (name == kDeleteList) continue;
    if (const std::string why = engine::AssetBundle::Check(file, AssetBundleManager::offSet); !why.empty())
      throw std::runtime_error("the patch's bundle " + ContainedPath::Quoted(name) + " cannot be opened: " + why);
  }
}

void ResourcesUpdateHelper::PlaceIncoming(const std::string& incoming, const std::string& resPath) {
  const fs::path target(resPath);
  for (const auto& [name, file] : IncomingFiles(incoming)) {
    const fs::path destination = target / name;
    std::error_code ec;
    fs::create_directories(destination.parent_path(), ec);
    if (!ec) fs::rename(file, destination, ec);
    if (ec)
      throw std::runtime_error("cannot put the patch's file " + name + " in place at " + destination.string() + ": " +
                               ec.message());
    UpdateSteps::Reached(UpdateSteps::kPlaced);
  }
  std::error_code ec;
  fs::remove_all(incoming, ec);
}

std::vector<std::string> ResourcesUpdateHelper::ApplyDeleteList(const std::string& resPath) {
  std::vector<std::string> deleted;
  const fs::path folder(resPath);
  const fs::path list = folder / kDeleteList;
  std::error_code ec;
  if (!fs::is_regular_file(list, ec)) return deleted;
  std::string text;
  {
    std::ifstream in(list, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (!in) throw std::runtime_error("cannot read the delete list " + list.string());
    text = buffer.str();
  }
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line = std::string_view(text).substr(start, end - start);
    start = end + 1;
    // A list saved by a Windows editor may carry a byte-order mark and CR line ends.
    if (line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    line = engine::Trim(line, engine::kWhitespace);
    if (line.empty()) continue;
    if (const std::string why = ContainedPath::Why(line); !why.empty()) {
      engine::Debug::LogError("ProcessDiff: skipped the delete-list line \"" + std::string(line) + "\" of " +
                              list.string() + ": " + why);
      continue;
    }
    const fs::path target = folder / std::string(line);
    const fs::file_status status = fs::symlink_status(target, ec);
    if (ec || !(fs::is_regular_file(status) || fs::is_symlink(status))) continue;
    if (fs::remove(target, ec)) deleted.emplace_back(line);
  }
  fs::remove(list, ec);
  if (ec) throw std::runtime_error("cannot remove the delete list " + list.string() + ": " + ec.message());
  return deleted;
}

std::string ResourcesUpdateHelper::VersionFileFor(const std::string& resPath) {
  return (WithoutTrailingSeparator(resPath).parent_path() / AssetBundlePath::bundleVersionPath).string();
}

void ResourcesUpdateHelper::WriteVersionFile(const std::string& path, std::string_view text) {
  const fs::path target(path);
  fs::path partial = target;
  partial += ".tmp";
  std::error_code ec;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) throw std::runtime_error("cannot write the version file " + partial.string());
  }
  UpdateSteps::Reached(UpdateSteps::kVersionStaged);
  fs::rename(partial, target, ec);
  if (ec) {
    fs::remove(partial, ec);
    throw std::runtime_error("cannot move the version file into place at " + path);
  }
}

std::string ResourcesUpdateHelper::UnsafeMd5Reason(std::string_view md5) {
  // First, so that nothing below (nor the caller's message) walks a text of megabytes.
  if (md5.size() > kMaxMd5Length)
    return "it is " + std::to_string(md5.size()) + " characters long, more than the " + std::to_string(kMaxMd5Length) +
           " a version's MD5 text may have";
  if (md5.empty()) return "the text is empty";
  if (std::string why = ContainedPath::WhyNotOneName(md5); !why.empty()) return why;
  if (md5.find("..") != std::string_view::npos) return "\"..\" is not allowed";
  // "." alone is a path part that names the folder it stands in, and an address drops it.
  if (md5.find_first_not_of('.') == std::string_view::npos) return "a text of dots only is not allowed";
  for (const char c : md5) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
    if (!plain) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "control characters are not allowed";
      return std::string("the character '") + c + "' is not allowed";
    }
  }
  return {};
}
