#include "framework/resources/ResourcesUpdateHelper.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <unordered_set>

#include "engine/core/Debug.h"
#include "engine/core/Text.h"
#include "framework/core/ApplicationSettings.h"
#include "framework/core/DecimalText.h"
#include "framework/core/ICompression.h"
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
  // A delete list still in the folder was left by an apply that stopped before using it: it belongs to
  // that patch, and the one this archive carries (if any) replaces it.
  std::error_code staleError;
  fs::remove(fs::path(resPath) / kDeleteList, staleError);
  std::shared_ptr<ICompression> extractor = ApplicationSettings::GlobalCompresser();
  ICompression::Task task = extractor->DeCompress(zipPath, resPath, true, {});
  task->OnCompleted([task, extractor, zipPath, resPath, version, removeArchive, done = std::move(done)] {
    std::error_code ec;
    auto finish = [&](bool ok, const std::string& error) {
      if (!ok) {
        engine::Debug::LogError("ProcessDiff: the patch " + zipPath + " was not applied to " + resPath + ": " + error +
                                "; the installed version stays, so the next check applies the patch again");
      }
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
  if (md5.empty()) return "the text is empty";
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
