// Threads: DeCompressSync and its steps (ListEntries, PlanExtraction, TargetConflict, StageEntries,
// CommitStaged) run on the calling thread (a pool thread under DeCompress); the Participate helpers that
// StageEntries posts run on pool threads beside it, staging entries (Stage) and counting them (Handled).
// Compress runs on the caller's. See the header.
#include "framework/resources/ZipFileCompression.h"

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <utility>

#include "engine/core/Debug.h"
#include "framework/core/ActionList.h"
#include "framework/resources/ContainedPath.h"
#include "framework/resources/UpdateSteps.h"
#include "framework/resources/ZipFileCompressionSteps.h"

namespace fs = std::filesystem;

namespace {

std::string ZipErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

zip_t* OpenArchive(const std::string& path) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (!archive) throw std::runtime_error("cannot open the archive " + path + ": " + ZipErrorText(code));
  return archive;
}

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchiveHandle = std::unique_ptr<zip_t, ArchiveCloser>;

// Why an entry name cannot be extracted, or "" when it stays inside the target folder.
std::string UnsafeNameReason(const std::string& name) {
  std::string why = ContainedPath::Why(name);
  if (!why.empty()) return why;
  if (name == ZipFileCompression::kStagingFolder ||
      name.starts_with(std::string(ZipFileCompression::kStagingFolder) + "/"))
    return "the name is the extractor's staging folder";
  return {};
}

bool IsSymbolicLink(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
  return system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
}

bool IsFolder(const std::string& name) { return !name.empty() && name.back() == '/'; }

// Reads the archive's central directory. Throws for an archive that cannot be listed or has more entries
// than the limit; an entry that cannot be read ends the listing with the error.
ZipExtraction::Listing ListEntries(zip_t* archive, const std::string& archivePath, const ExtractionLimits& limits) {
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count < 0) throw std::runtime_error("cannot list the archive " + archivePath);
  if (static_cast<std::uint64_t>(count) > limits.maxEntries)
    throw std::runtime_error("the archive " + archivePath + " has " + std::to_string(count) +
                             " entries, more than the limit of " + std::to_string(limits.maxEntries));
  ZipExtraction::Listing listing;
  listing.entries.reserve(static_cast<std::size_t>(count));
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, i, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME)) {
      listing.error =
          "cannot read entry " + std::to_string(i) + " of the archive " + archivePath + ": " + zip_strerror(archive);
      break;
    }
    ZipExtraction::ListedEntry entry;
    entry.index = i;
    entry.name = stat.name;
    if (stat.valid & ZIP_STAT_SIZE) entry.size = stat.size;
    if (!IsFolder(entry.name)) entry.symbolicLink = IsSymbolicLink(archive, i);
    listing.entries.push_back(std::move(entry));
  }
  return listing;
}

// A file written where another entry needs a folder fails only at its rename, after other files of the
// target were replaced, so such an archive is refused before anything is written. "" when there is none.
std::string FolderConflict(const ZipExtraction::Plan& plan, const std::string& archivePath) {
  if (plan.writes == 0) return {};
  std::unordered_set<std::string_view> written;
  for (const ZipExtraction::PlannedEntry& entry : plan.entries)
    if (entry.write) written.insert(entry.name);
  for (const ZipExtraction::PlannedEntry& entry : plan.entries) {
    // Folders and skipped entries have no target: nothing of theirs is put in place.
    if (entry.target.empty()) continue;
    const std::string_view name = entry.name;
    for (std::size_t slash = name.find('/'); slash != std::string_view::npos; slash = name.find('/', slash + 1))
      if (written.count(name.substr(0, slash)))
        return "the archive " + archivePath + " has both the file " + std::string(name.substr(0, slash)) +
               " and the entry " + entry.name + " inside it";
  }
  return {};
}

// What already stands in the target can stop a file's rename just as well, after the files before it
// were replaced: a folder where a file goes, or a file where a folder goes. A link where a folder goes
// would take the file through it, out of the target. Such an archive is refused before anything is
// written. "" when there is none.
std::string TargetConflict(const ZipExtraction::Plan& plan, const fs::path& destination,
                           const std::string& archivePath) {
  std::unordered_set<std::string> folders;  // the parent folders already found sound
  std::error_code ec;
  for (const ZipExtraction::PlannedEntry& entry : plan.entries) {
    if (!entry.write) continue;
    const std::string_view name = entry.name;
    for (std::size_t slash = name.find('/'); slash != std::string_view::npos; slash = name.find('/', slash + 1)) {
      const std::string folder(name.substr(0, slash));
      if (folders.count(folder)) continue;
      const fs::file_status status = fs::symlink_status(destination / folder, ec);
      if (fs::exists(status) && !fs::is_directory(status))
        return "the archive " + archivePath + " cannot put the entry " + entry.name +
               " in place: " + (destination / folder).string() + " is " +
               (fs::is_symlink(status) ? "a symbolic link" : "a file") + ", not a folder";
      folders.insert(folder);
    }
    if (fs::is_directory(fs::symlink_status(entry.target, ec)))
      return "the archive " + archivePath + " cannot put the entry " + entry.name + " in place at " +
             entry.target.string() + ": a folder stands there";
  }
  return {};
}

}  // namespace

namespace ZipExtraction {

Plan PlanExtraction(const Listing& listing, const std::string& archivePath, const fs::path& destination, bool overwrite,
                    const ExtractionLimits& limits, const std::function<bool(const fs::path&)>& exists) {
  Plan plan;
  plan.entries.reserve(listing.entries.size());
  std::uint64_t totalSize = 0;
  for (const ListedEntry& listed : listing.entries) {
    PlannedEntry entry;
    entry.index = listed.index;
    entry.name = listed.name;
    if (!IsFolder(entry.name)) {
      plan.names.push_back(entry.name);
      std::string why = listed.symbolicLink ? "symbolic links are not extracted" : UnsafeNameReason(entry.name);
      if (!why.empty()) {
        plan.skipped.push_back({entry.name, std::move(why)});
      } else {
        entry.size = listed.size.value_or(0);
        if (entry.size > limits.maxEntrySize) {
          plan.error = "the entry " + entry.name + " of " + archivePath + " unpacks to " + std::to_string(entry.size) +
                       " bytes, more than the limit of " + std::to_string(limits.maxEntrySize);
          return plan;
        }
        totalSize += entry.size;
        if (totalSize > limits.maxArchiveSize) {
          plan.error = "the archive " + archivePath + " unpacks to more than the limit of " +
                       std::to_string(limits.maxArchiveSize) + " bytes";
          return plan;
        }
        entry.target = destination / entry.name;
        entry.write = overwrite || !exists(entry.target);
        if (entry.write) ++plan.writes;
      }
    }
    plan.entries.push_back(std::move(entry));
  }
  plan.error = listing.error.empty() ? FolderConflict(plan, archivePath) : listing.error;
  return plan;
}

}  // namespace ZipExtraction

// One extraction's shared state: the caller's and every helper's. Helpers hold it by std::shared_ptr,
// so one that starts after the work is over finds nothing to claim and touches nothing else.
struct ZipFileCompression::Run {
  std::string archivePath;
  fs::path staging;
  std::vector<ZipExtraction::PlannedEntry> entries;
  std::size_t total = 0;
  ProgressAction progressFunc;
  ActionKey progressKey{nullptr};

  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex lock;
  std::condition_variable allDone;
  std::size_t done = 0;
  std::size_t handled = 0;
  std::string error;
};

float ZipFileCompression::GetDecompressProgress() { return m_progress.load(); }

std::vector<std::string> ZipFileCompression::fileNameList() const {
  std::lock_guard lock(m_namesLock);
  return m_fileNameList;
}

bool ZipFileCompression::Contains(const std::vector<std::string>& names) const {
  const std::set<std::string> distinct(names.begin(), names.end());
  std::lock_guard lock(m_namesLock);
  int found = 0;
  for (const std::string& name : distinct)
    if (std::find(m_fileNameList.begin(), m_fileNameList.end(), name) != m_fileNameList.end() && ++found >= 2)
      return true;
  return false;
}

ICompression::Task ZipFileCompression::DeCompress(const std::string& sourceArchiveFileName,
                                                  const std::string& destinationDirectoryName, bool overwrite,
                                                  ProgressAction progressFunc) {
  std::shared_ptr<ZipFileCompression> keepAlive = weak_from_this().lock();
  return engine::ThreadPool::Run(std::function<void()>(
      [this, keepAlive, sourceArchiveFileName, destinationDirectoryName, overwrite, progressFunc] {
        DeCompressSync(sourceArchiveFileName, destinationDirectoryName, overwrite, progressFunc);
      }));
}

void ZipFileCompression::Handled(Run& run) {
  std::lock_guard lock(run.lock);
  // Counted and posted under one lock, so the values a progress callback sees only ever grow.
  const float value = static_cast<float>(++run.handled) / static_cast<float>(run.total);
  m_progress.store(value);
  if (run.progressFunc) ActionList::Instance().Add<float>(run.progressKey, run.progressFunc, value);
}

void ZipFileCompression::Participate(ZipFileCompression* self, const std::shared_ptr<Run>& shared, zip_t* archive) {
  Run& run = *shared;
  ArchiveHandle own;
  for (;;) {
    const std::size_t slot = run.next.fetch_add(1);
    if (slot >= run.total) return;
    try {
      const ZipExtraction::PlannedEntry& entry = run.entries[slot];
      if (entry.write && !run.failed.load()) {
        if (!archive) {
          own.reset(OpenArchive(run.archivePath));
          archive = own.get();
        }
        self->Stage(run, slot, archive);
      }
      self->Handled(run);
    } catch (const std::exception& e) {
      std::lock_guard lock(run.lock);
      if (!run.failed.exchange(true)) run.error = e.what();
    }
    std::lock_guard lock(run.lock);
    if (++run.done == run.total) run.allDone.notify_all();
  }
}

void ZipFileCompression::Stage(Run& run, std::size_t slot, zip_t* archive) {
  const ZipExtraction::PlannedEntry& entry = run.entries[slot];
  zip_file_t* file = zip_fopen_index(archive, entry.index, 0);
  if (!file) throw std::runtime_error("cannot read the entry " + entry.name + ": " + zip_strerror(archive));
  const fs::path staged = run.staging / std::to_string(slot);
  std::FILE* out = std::fopen(staged.c_str(), "wb");
  if (!out) {
    zip_fclose(file);
    throw std::runtime_error("cannot write " + staged.string() + " for the entry " + entry.name);
  }
  std::vector<char> buffer(std::size_t{256} << 10);
  std::uint64_t written = 0;
  std::string failure;
  for (;;) {
    const zip_int64_t got = zip_fread(file, buffer.data(), buffer.size());
    if (got < 0) {
      // A CRC mismatch shows here, at the end of the entry's data.
      failure = "cannot read the entry " + entry.name + ": " + zip_file_strerror(file);
      break;
    }
    if (got == 0) break;
    written += static_cast<std::uint64_t>(got);
    if (written > entry.size) {
      failure = "the entry " + entry.name + " holds more than its stated " + std::to_string(entry.size) + " bytes";
      break;
    }
    if (std::fwrite(buffer.data(), 1, static_cast<std::size_t>(got), out) != static_cast<std::size_t>(got)) {
      failure = "cannot write " + staged.string() + " for the entry " + entry.name;
      break;
    }
  }
  const int closed = zip_fclose(file);
  if (std::fclose(out) != 0 && failure.empty()) failure = "cannot write " + staged.string();
  if (failure.empty() && closed != 0) failure = "cannot read the entry " + entry.name + ": " + ZipErrorText(closed);
  if (failure.empty() && written != entry.size)
    failure = "the entry " + entry.name + " ends after " + std::to_string(written) + " of its " +
              std::to_string(entry.size) + " bytes";
  if (!failure.empty()) throw std::runtime_error(failure);
}

void ZipFileCompression::StageEntries(const std::shared_ptr<Run>& run, zip_t* archive, std::size_t writes) {
  std::error_code ec;
  fs::remove_all(run->staging, ec);
  fs::create_directories(run->staging, ec);
  if (ec) throw std::runtime_error("cannot make the folder " + run->staging.string() + ": " + ec.message());

  // Each participant claims entries one by one; the caller works too, so the extraction finishes even
  // when every pool thread is busy (or waiting for this extractor).
  const std::size_t participants = std::min<std::size_t>(engine::ThreadPool::WorkerCount(), writes);
  for (std::size_t h = 1; h < participants; ++h)
    engine::ThreadPool::Post([this, run] { Participate(this, run, nullptr); });
  Participate(this, run, archive);
  {
    std::unique_lock lock(run->lock);
    run->allDone.wait(lock, [&] { return run->done == run->total; });
  }
  if (run->failed.load()) {
    fs::remove_all(run->staging, ec);
    throw std::runtime_error("extraction of " + run->archivePath + " failed: " + run->error);
  }
}

void ZipFileCompression::CommitStaged(const Run& run) {
  std::error_code ec;
  for (std::size_t slot = 0; slot < run.entries.size(); ++slot) {
    const ZipExtraction::PlannedEntry& entry = run.entries[slot];
    if (!entry.write) continue;
    if (entry.target.has_parent_path()) fs::create_directories(entry.target.parent_path(), ec);
    if (!ec) fs::rename(run.staging / std::to_string(slot), entry.target, ec);
    if (ec) {
      const std::string why = ec.message();
      fs::remove_all(run.staging, ec);
      throw std::runtime_error("cannot put the entry " + entry.name + " in place at " + entry.target.string() + ": " +
                               why);
    }
    UpdateSteps::Reached(UpdateSteps::kRenamed);
  }
  fs::remove_all(run.staging, ec);
}

void ZipFileCompression::DeCompressSync(const std::string& sourceArchiveFileName,
                                        const std::string& destinationDirectoryName, bool overwrite,
                                        ProgressAction progressFunc) {
  std::lock_guard runLock(m_runLock);
  const auto started = std::chrono::steady_clock::now();
  auto run = std::make_shared<Run>();
  run->archivePath = sourceArchiveFileName;
  run->progressFunc = std::move(progressFunc);
  run->progressKey = ActionKey(this, ++m_generation);
  {
    std::lock_guard lock(m_namesLock);
    m_fileNameList.clear();
  }
  ArchiveHandle archive(OpenArchive(sourceArchiveFileName));
  const fs::path destination(destinationDirectoryName);
  ZipExtraction::Plan plan =
      ZipExtraction::PlanExtraction(ListEntries(archive.get(), sourceArchiveFileName, limits), sourceArchiveFileName,
                                    destination, overwrite, limits, [](const fs::path& target) {
                                      std::error_code ec;
                                      return fs::exists(target, ec);
                                    });
  for (const ZipExtraction::Skipped& skipped : plan.skipped)
    engine::Debug::LogError("解压: skipped the entry \"" + skipped.name + "\" of " + sourceArchiveFileName + ": " +
                            skipped.why);
  if (plan.error.empty()) plan.error = TargetConflict(plan, destination, sourceArchiveFileName);
  if (!plan.error.empty()) throw std::runtime_error(plan.error);
  {
    std::lock_guard lock(m_namesLock);
    m_fileNameList = std::move(plan.names);
  }
  run->entries = std::move(plan.entries);
  run->total = run->entries.size();

  if (run->total > 0) {
    run->staging = destination / kStagingFolder;
    StageEntries(run, archive.get(), plan.writes);
    UpdateSteps::Reached(UpdateSteps::kStaged);
    // Every entry came through: only now is anything of the target replaced.
    CommitStaged(*run);
  }
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
  engine::Debug::LogError("解压成功" + std::to_string(elapsed));
}

void ZipFileCompression::Compress(const std::string& sourceDirectoryName,
                                  const std::string& destinationArchiveFileName) {
  const fs::path source(sourceDirectoryName);
  const fs::path destination(destinationArchiveFileName);
  fs::path partial = destination;
  partial += ".tmp";
  std::error_code ec;
  if (!fs::is_directory(source, ec)) throw std::runtime_error("Compress: " + sourceDirectoryName + " is not a folder");
  // Compared as absolute, normalised paths: the archive being written must never pack itself.
  const fs::path skipA = fs::weakly_canonical(destination, ec);
  const fs::path skipB = fs::weakly_canonical(partial, ec);

  std::vector<std::pair<std::string, fs::path>> files;
  std::vector<std::string> emptyFolders;
  for (fs::recursive_directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::file_status status = it->symlink_status(ec);
    if (ec) break;
    const std::string name = it->path().lexically_relative(source).generic_string();
    if (fs::is_directory(status)) {
      if (fs::is_empty(it->path(), ec)) emptyFolders.push_back(name + "/");
      continue;
    }
    if (!fs::is_regular_file(status)) continue;
    const fs::path absolute = fs::weakly_canonical(it->path(), ec);
    if (absolute == skipA || absolute == skipB) continue;
    files.emplace_back(name, it->path());
  }
  if (ec) throw std::runtime_error("Compress: cannot list " + sourceDirectoryName + ": " + ec.message());
  std::sort(files.begin(), files.end());
  std::sort(emptyFolders.begin(), emptyFolders.end());

  if (destination.has_parent_path()) fs::create_directories(destination.parent_path(), ec);
  int code = 0;
  zip_t* archive = zip_open(partial.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!archive) throw std::runtime_error("Compress: cannot create " + partial.string() + ": " + ZipErrorText(code));
  auto fail = [&](const std::string& what) {
    const std::string why = zip_strerror(archive);
    zip_discard(archive);
    fs::remove(partial, ec);
    throw std::runtime_error("Compress: " + what + ": " + why);
  };
  for (const std::string& folder : emptyFolders)
    if (zip_dir_add(archive, folder.c_str(), ZIP_FL_ENC_UTF_8) < 0) fail("cannot add " + folder);
  for (const auto& [name, path] : files) {
    zip_source_t* data = zip_source_file(archive, path.c_str(), 0, -1);
    const zip_int64_t index = data ? zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      if (data) zip_source_free(data);
      fail("cannot add " + path.string());
    }
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0);
  }
  // libzip reads the files and writes the archive here; an empty archive is still written.
  if (files.empty() && emptyFolders.empty()) {
    zip_discard(archive);
    // The 22-byte end record of an archive with no entries, which libzip does not write for one.
    static constexpr unsigned char kEmpty[22] = {0x50, 0x4b, 0x05, 0x06};
    std::FILE* out = std::fopen(partial.c_str(), "wb");
    bool written = out && std::fwrite(kEmpty, 1, sizeof kEmpty, out) == sizeof kEmpty;
    if (out && std::fclose(out) != 0) written = false;
    if (!written) {
      fs::remove(partial, ec);
      throw std::runtime_error("Compress: cannot write " + partial.string());
    }
  } else if (zip_close(archive) != 0) {
    fail("cannot write " + partial.string());
  }
  fs::rename(partial, destination, ec);
  if (ec) {
    const std::string why = ec.message();
    fs::remove(partial, ec);
    throw std::runtime_error("Compress: cannot move " + partial.string() + " to " + destinationArchiveFileName + ": " +
                             why);
  }
}
