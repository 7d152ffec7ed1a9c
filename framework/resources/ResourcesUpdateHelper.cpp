// Threads: ApplyPatch's extraction (or its take-over of a stream's, TakeStream), bundle check and placing
// (CheckIncomingBundles, PlaceIncoming) run on a thread-pool task, a stream's check (CheckPatchFile) on
// the stream's threads, the check with pool helpers beside it (CheckClaimed) and the archive's removal on one
// (ArchiveRemoval); the rest of it, and everything else here, on the main thread.
#include "framework/resources/ResourcesUpdateHelper.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <unordered_map>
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
#include "framework/resources/PatchStream.h"
#include "framework/resources/UpdateSteps.h"
#include "framework/resources/ZipFileCompression.h"

namespace fs = std::filesystem;

namespace {

fs::path WithoutTrailingSeparator(const std::string& path) {
  std::string text = path;
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return fs::path(text);
}

// The removal of an extracted archive, done by whichever comes first: the pool helper posted for it, or
// the apply's task once it needs the removal over. A helper that has begun is waited for.
class ArchiveRemoval {
 public:
  explicit ArchiveRemoval(std::string path) : m_path(std::move(path)) {}
  void Run() {
    if (m_claimed.exchange(true)) return;
    std::error_code ec;
    fs::remove(m_path, ec);
    UpdateSteps::Reached(UpdateSteps::kArchiveRemoved);
    std::lock_guard lock(m_lock);
    m_done = true;
    m_removed.notify_all();
  }
  void Wait() {
    Run();
    std::unique_lock lock(m_lock);
    m_removed.wait(lock, [this] { return m_done; });
  }

 private:
  const std::string m_path;
  std::atomic<bool> m_claimed{false};
  std::mutex m_lock;
  std::condition_variable m_removed;
  bool m_done = false;
};

// The placing order: by name, the manifest bundle last, as the packer writes it, so that a stop half-way
// never leaves a manifest that names bundles not yet there.
bool PlacedBefore(const std::string& a, const std::string& b) {
  const std::string_view manifest = engine::bundle::kManifestBundleName;
  return std::make_pair(a == manifest, std::string_view(a)) < std::make_pair(b == manifest, std::string_view(b));
}

std::string RefusedBundle(const std::string& name, const std::string& why) {
  return "the patch's bundle " + ContainedPath::Quoted(name) + " cannot be opened: " + why;
}

// True when the stream unpacked and checked the whole archive as its directory lists it; throws naming
// the first bundle in placing order the check refused. Otherwise the stream's files go, and the archive
// is extracted the usual way. A script that put its own extractor in place gets it used.
bool TakeStream(PatchStream& stream, const std::string& zipPath, const fs::path& incoming,
                const ICompression& extractor) {
  stream.Finish();
  const PatchStream::Result& result = stream.Wait();
  std::string why = result.why;
  if (why.empty() && !result.complete) why = "it did not reach the archive's directory";
  if (why.empty() && !dynamic_cast<const ZipFileCompression*>(&extractor)) why = "the extractor is a script's own";
  if (why.empty()) why = PatchStream::DirectoryDiffers(zipPath, result.entries);
  if (!why.empty()) {
    engine::Debug::Log("ProcessDiff: the patch " + zipPath +
                       " is extracted again, not from its download's unpacking: " + why);
    stream.Abandon();
    return false;
  }
  stream.Adopt();
  // Where the extractor would have staged every entry and moved them into the incoming folder.
  UpdateSteps::Reached(UpdateSteps::kStaged);
  UpdateSteps::Reached(UpdateSteps::kRenamed);
  engine::Debug::LogError("解压成功" + std::to_string(stream.ElapsedMilliseconds()));
  if (!result.refused.empty()) {
    const auto first = std::min_element(result.refused.begin(), result.refused.end(),
                                        [](const auto& a, const auto& b) { return PlacedBefore(a.first, b.first); });
    throw std::runtime_error(RefusedBundle(first->first, first->second));
  }
  return true;
}

}  // namespace

std::string ResourcesUpdateHelper::CheckPatchFile(const std::string& name, std::span<const std::uint8_t> bytes,
                                                  const std::filesystem::path& file) {
  if (name == kDeleteList) return {};
  return bytes.empty() ? engine::AssetBundle::Check(file, AssetBundleManager::offSet)
                       : engine::AssetBundle::CheckBytes(bytes, AssetBundleManager::offSet);
}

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
                                       const std::string& version, bool removeArchive, ApplyDone done,
                                       std::shared_ptr<PatchStream> stream) {
  const fs::path target = WithoutTrailingSeparator(resPath);
  const fs::path incoming = IncomingFolderFor(resPath);
  std::error_code staleError;
  // Left by an apply that stopped: the patch comes whole again from the archive. A stream made the
  // folder anew when the download began.
  if (!stream) fs::remove_all(incoming, staleError);
  // A delete list still in the folder was left by an apply that stopped before using it: it belongs to
  // that patch, and the one this archive carries (if any) replaces it.
  fs::remove(target / kDeleteList, staleError);
  std::shared_ptr<ICompression> extractor = ApplicationSettings::GlobalCompresser();
  ICompression::Task task = engine::ThreadPool::Run([extractor, zipPath, target, incoming, removeArchive, stream] {
    const bool streamed = stream && TakeStream(*stream, zipPath, incoming, *extractor);
    if (!streamed) extractor->DeCompressSync(zipPath, incoming.string(), true, {});
    // The archive is of no use once extracted. Unlinking a file of a hundred megabytes takes a while, a
    // stall of the main thread where it used to run, so a helper does it while the bundles are checked
    // and placed; it still goes before the version is written.
    std::shared_ptr<ArchiveRemoval> removal;
    if (removeArchive) {
      removal = std::make_shared<ArchiveRemoval>(zipPath);
      engine::ThreadPool::Post([removal] { removal->Run(); });
    }
    struct Wait {
      ArchiveRemoval* removal;
      ~Wait() {
        if (removal) removal->Wait();
      }
    } wait{removal.get()};
    if (streamed)
      PlaceIncoming(incoming, target);
    else
      CheckAndPlace(incoming, target);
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

using IncomingList = std::vector<std::pair<std::string, fs::path>>;

// The files of the incoming folder, by path relative to it, in the order they are put in place: the
// manifest bundle last, as the packer writes it, so that a stop half-way never leaves a manifest that
// names bundles not yet there.
IncomingList IncomingFiles(const fs::path& incoming) {
  IncomingList files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(incoming, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::file_status status = it->symlink_status(ec);
    if (ec) break;
    if (fs::is_regular_file(status))
      files.emplace_back(it->path().lexically_relative(incoming).generic_string(), it->path());
  }
  if (ec) throw std::runtime_error("cannot list the extracted patch in " + incoming.string() + ": " + ec.message());
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return PlacedBefore(a.first, b.first); });
  return files;
}

// One check of a patch's bundles, shared by the calling thread and its pool helpers. An open is a few
// system calls and a directory read, so a patch of thousands of bundles is checked by several threads
// at once. Helpers hold it by std::shared_ptr, so one that starts after the checks are over finds
// nothing to claim and touches nothing else.
struct CheckRun {
  static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  explicit CheckRun(const IncomingList& list) : files(list) {}
  const IncomingList files;
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  // The lowest failing index so far: a later file need not be opened once an earlier one failed, and
  // the error names the first in placing order, as a check one file at a time would.
  std::atomic<std::size_t> firstFailure{kNone};
  std::mutex lock;
  std::condition_variable allDone;
  std::string why;
};

void CheckClaimed(CheckRun& run) {
  for (;;) {
    const std::size_t at = run.next.fetch_add(1);
    if (at >= run.files.size()) return;
    const auto& [name, file] = run.files[at];
    if (at < run.firstFailure.load()) {
      if (std::string why = ResourcesUpdateHelper::CheckPatchFile(name, {}, file); !why.empty()) {
        std::lock_guard lock(run.lock);
        if (at < run.firstFailure.load()) {
          run.firstFailure = at;
          run.why = RefusedBundle(name, why);
        }
      }
    }
    if (run.done.fetch_add(1) + 1 == run.files.size()) {
      std::lock_guard lock(run.lock);
      run.allDone.notify_all();
    }
  }
}

void CheckAll(const IncomingList& files) {
  if (files.empty()) return;
  auto run = std::make_shared<CheckRun>(files);
  // The caller checks too, so the check ends even when every pool thread is busy.
  const std::size_t helpers = std::min<std::size_t>(engine::ThreadPool::WorkerCount(), files.size()) - 1;
  for (std::size_t i = 0; i < helpers; ++i) engine::ThreadPool::Post([run] { CheckClaimed(*run); });
  CheckClaimed(*run);
  std::unique_lock lock(run->lock);
  run->allDone.wait(lock, [&] { return run->done.load() == run->files.size(); });
  if (run->firstFailure.load() != CheckRun::kNone) throw std::runtime_error(run->why);
}

void PlaceAll(const IncomingList& files, const fs::path& incoming, const fs::path& target) {
  // A folder the bundle folder lacks goes in whole, with one rename, rather than one per file: the
  // first patch after an install fills an empty bundle folder. The manifest sits at the top, never in
  // such a folder, and the folders go first, so it still comes last.
  std::vector<fs::path> newFolders;
  std::vector<bool> inNewFolder(files.size(), false);
  {
    std::unordered_map<std::string, bool> exists;
    std::unordered_set<std::string> listed;
    for (std::size_t i = 0; i < files.size(); ++i) {
      fs::path prefix;
      for (const fs::path& part : fs::path(files[i].first).parent_path()) {
        prefix /= part;
        auto known = exists.find(prefix.native());
        if (known == exists.end()) {
          std::error_code ec;
          known = exists.emplace(prefix.native(), fs::exists(target / prefix, ec) || ec).first;
        }
        if (known->second) continue;
        if (listed.insert(prefix.native()).second) newFolders.push_back(prefix);
        inNewFolder[i] = true;
        break;
      }
    }
  }
  std::error_code ec;
  for (const fs::path& folder : newFolders) {
    const fs::path destination = target / folder;
    fs::create_directories(destination.parent_path(), ec);
    if (!ec) fs::rename(incoming / folder, destination, ec);
    if (ec)
      throw std::runtime_error("cannot put the patch's folder " + folder.generic_string() + " in place at " +
                               destination.string() + ": " + ec.message());
    UpdateSteps::Reached(UpdateSteps::kPlaced);
  }
  // Files share their folders: each is made once.
  std::unordered_set<std::string> made;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (inNewFolder[i]) continue;
    const auto& [name, file] = files[i];
    const fs::path destination = target / name;
    const fs::path parent = destination.parent_path();
    if (!made.count(parent.native())) {
      fs::create_directories(parent, ec);
      if (!ec) made.insert(parent.native());
    }
    if (!ec) fs::rename(file, destination, ec);
    if (ec)
      throw std::runtime_error("cannot put the patch's file " + name + " in place at " + destination.string() + ": " +
                               ec.message());
    UpdateSteps::Reached(UpdateSteps::kPlaced);
  }
  fs::remove_all(incoming, ec);
}

}  // namespace

void ResourcesUpdateHelper::CheckIncomingBundles(const std::string& incoming) { CheckAll(IncomingFiles(incoming)); }

void ResourcesUpdateHelper::PlaceIncoming(const std::string& incoming, const std::string& resPath) {
  PlaceAll(IncomingFiles(incoming), incoming, resPath);
}

void ResourcesUpdateHelper::CheckAndPlace(const std::string& incoming, const std::string& resPath) {
  // One listing for both: a patch of thousands of files is not walked twice.
  const IncomingList files = IncomingFiles(incoming);
  CheckAll(files);
  PlaceAll(files, incoming, resPath);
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
