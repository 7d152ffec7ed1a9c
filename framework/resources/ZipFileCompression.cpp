// Threads: DeCompressSync and its steps (ListEntries, PlanExtraction, TargetConflict, StageEntries,
// CommitStaged) run on the calling thread (a pool thread under DeCompress); the Participate helpers that
// StageEntries posts run on pool threads beside it, staging entries (Stage) into their own folders and
// counting them (Handled). Compress runs on the caller's. See the header.
#include "framework/resources/ZipFileCompression.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/core/Debug.h"
#include "framework/core/ActionList.h"
#include "framework/resources/ContainedPath.h"
#include "framework/resources/UpdateSteps.h"
#include "framework/resources/ZipFileCompressionSteps.h"
#include "framework/resources/ZipFiles.h"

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

// Each participant's buffer for one entry's bytes, made once and kept for all its entries.
constexpr std::size_t kCopyBufferSize = std::size_t{256} << 10;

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
    if (!IsFolder(entry.name)) entry.symbolicLink = ZipFiles::IsSymbolicLink(archive, i);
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
      std::string why =
          listed.symbolicLink ? "symbolic links are not extracted" : ZipFileCompression::UnsafeEntryName(entry.name);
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
  // The participant whose staging folder holds each staged entry. Each slot is written by the one
  // participant that claimed it, and read by the commit after every participant is done.
  std::vector<std::uint32_t> stagedBy;
  fs::path destination;
  // Folders of the target that do not exist yet, each the highest missing one above a written entry,
  // relative to the target. Their entries are staged in a copy of their tree under "new" in the
  // staging folder, and each folder is put in place whole by one rename: a first install commits with
  // a rename per new folder rather than one per file.
  std::vector<fs::path> newFolders;
  // For each slot, the new folder its entry goes in with (an index of newFolders), or -1.
  std::vector<int> newFolderOf;
  // The caller's open archive, shared: every participant reads its entries' packed bytes through it
  // under `archiveLock` and unpacks them on its own. Opening an archive parses its whole directory
  // under a process-wide lock of the C library (each entry's time), so one per helper would queue the
  // helpers on that lock for as long as the extraction of a many-file archive takes.
  zip_t* archive = nullptr;
  std::mutex archiveLock;
  std::size_t total = 0;
  ProgressAction progressFunc;
  ActionKey progressKey{nullptr};

  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex lock;
  std::condition_variable allDone;
  // Counted without the lock, which every participant would otherwise take twice an entry; the last
  // one to finish takes it to wake the caller.
  std::atomic<std::size_t> done{0};
  std::size_t handled = 0;
  std::atomic<std::size_t> handledQuietly{0};
  std::string error;
};

std::string ZipFileCompression::UnsafeEntryName(const std::string& name) {
  std::string why = ContainedPath::Why(name);
  if (!why.empty()) return why;
  if (name == kStagingFolder || name.starts_with(std::string(kStagingFolder) + "/"))
    return "the name is the extractor's staging folder";
  return {};
}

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
  if (!run.progressFunc) {
    // Nobody is told: the value read from progress() only has to grow.
    const float value = static_cast<float>(run.handledQuietly.fetch_add(1) + 1) / static_cast<float>(run.total);
    for (float seen = m_progress.load(); seen < value && !m_progress.compare_exchange_weak(seen, value);) {
    }
    return;
  }
  std::lock_guard lock(run.lock);
  // Counted and posted under one lock, so the values a progress callback sees only ever grow.
  const float value = static_cast<float>(++run.handled) / static_cast<float>(run.total);
  m_progress.store(value);
  ActionList::Instance().Add<float>(run.progressKey, run.progressFunc, value);
}

namespace {

// One staged file being written: counts and checks what goes in against what the entry states.
class StagedFile {
 public:
  StagedFile(const fs::path& path, const std::string& entryName, std::uint64_t statedSize)
      : m_path(path), m_name(entryName), m_stated(statedSize) {
    m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (m_fd < 0) throw std::runtime_error("cannot write " + path.string() + " for the entry " + entryName);
  }
  ~StagedFile() {
    if (m_fd >= 0) ::close(m_fd);
  }
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // "" or why the bytes cannot go in.
  std::string Write(const char* data, std::size_t size) {
    m_written += size;
    if (m_written > m_stated)
      return "the entry " + m_name + " holds more than its stated " + std::to_string(m_stated) + " bytes";
    m_crc = crc32_z(m_crc, reinterpret_cast<const Bytef*>(data), size);
    if (!ZipFiles::WriteAll(m_fd, data, size)) return "cannot write " + m_path.string() + " for the entry " + m_name;
    return {};
  }
  // Throws for a failed close, a short entry, or a CRC other than `crc` (when one is to be checked).
  void Finish(std::optional<std::uint32_t> crc) {
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0) throw std::runtime_error("cannot write " + m_path.string());
    if (m_written != m_stated)
      throw std::runtime_error("the entry " + m_name + " ends after " + std::to_string(m_written) + " of its " +
                               std::to_string(m_stated) + " bytes");
    if (crc && *crc != m_crc) throw std::runtime_error("cannot read the entry " + m_name + ": CRC error");
  }

 private:
  fs::path m_path;
  std::string m_name;
  std::uint64_t m_stated;
  std::uint64_t m_written = 0;
  uLong m_crc = crc32_z(0, Z_NULL, 0);
  int m_fd = -1;
};

// Entries this size or smaller (packed) are read whole through the shared archive; larger ones stream
// through a participant's own, so that no participant holds more than this of one entry in memory.
constexpr std::uint64_t kPackedReadLimit = std::uint64_t{8} << 20;

// The entry's packed bytes, exactly `packedSize` of them, into `packed`.
void ReadPacked(zip_t* archive, const ZipExtraction::PlannedEntry& entry, std::uint64_t packedSize,
                std::vector<unsigned char>& packed) {
  zip_file_t* file = zip_fopen_index(archive, entry.index, ZIP_FL_COMPRESSED);
  if (!file) throw std::runtime_error("cannot read the entry " + entry.name + ": " + zip_strerror(archive));
  // Grown only by what was read: the stated size decides no allocation.
  packed.clear();
  std::string failure;
  constexpr std::size_t kChunk = std::size_t{256} << 10;
  for (;;) {
    const std::size_t at = packed.size();
    packed.resize(at + kChunk);
    const zip_int64_t got = zip_fread(file, packed.data() + at, kChunk);
    packed.resize(at + static_cast<std::size_t>(std::max<zip_int64_t>(got, 0)));
    if (got < 0) {
      failure = "cannot read the entry " + entry.name + ": " + zip_file_strerror(file);
      break;
    }
    if (got == 0) break;
    if (packed.size() > packedSize) {
      failure = "the entry " + entry.name + " holds more packed bytes than its stated " + std::to_string(packedSize);
      break;
    }
  }
  const int closed = zip_fclose(file);
  if (failure.empty() && closed != 0) failure = "cannot read the entry " + entry.name + ": " + ZipErrorText(closed);
  if (failure.empty() && packed.size() != packedSize)
    failure = "the entry " + entry.name + " ends after " + std::to_string(packed.size()) + " of its " +
              std::to_string(packedSize) + " packed bytes";
  if (!failure.empty()) throw std::runtime_error(failure);
}

// Stored or deflated bytes into the staged file, through `buffer`.
void Unpack(const ZipExtraction::PlannedEntry& entry, bool deflated, std::vector<unsigned char>& packed,
            std::vector<char>& buffer, StagedFile& out) {
  if (!deflated) {
    if (std::string failure = out.Write(reinterpret_cast<const char*>(packed.data()), packed.size()); !failure.empty())
      throw std::runtime_error(failure);
    return;
  }
  z_stream stream{};
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) throw std::runtime_error("cannot unpack the entry " + entry.name);
  stream.next_in = packed.data();
  std::string failure;
  int status = Z_OK;
  // Offered in pieces: zlib counts its input in 32 bits.
  std::size_t offered = 0;
  while (status != Z_STREAM_END) {
    if (stream.avail_in == 0 && offered < packed.size()) {
      const std::size_t piece = std::min<std::size_t>(packed.size() - offered, std::size_t{1} << 30);
      stream.avail_in = static_cast<uInt>(piece);
      offered += piece;
    }
    stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
    stream.avail_out = static_cast<uInt>(buffer.size());
    status = inflate(&stream, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) {
      failure = "cannot read the entry " + entry.name + ": damaged data (" + (stream.msg ? stream.msg : "zlib") + ")";
      break;
    }
    const std::size_t got = buffer.size() - stream.avail_out;
    if (got > 0) failure = out.Write(buffer.data(), got);
    if (!failure.empty()) break;
    if (status == Z_OK && got == 0 && stream.avail_in == 0 && offered == packed.size()) {
      failure = "cannot read the entry " + entry.name + ": its data ends early";
      break;
    }
  }
  inflateEnd(&stream);
  if (!failure.empty()) throw std::runtime_error(failure);
}

}  // namespace

// One claimed entry as read through the shared archive.
struct ZipFileCompression::Read {
  enum class How { Skip, Packed, Later, Stream };
  How how = How::Skip;
  zip_stat_t stat{};
  std::vector<unsigned char> packed;
  // Why reading it failed ("" when it did not): the entry's own staging reports it.
  std::string error;
};

// What one participant keeps for all the entries it stages.
struct ZipFileCompression::Participant {
  std::uint32_t index = 0;
  fs::path folder;
  // The group folder last made (its entries' slots only grow, as they are claimed in order).
  std::size_t madeGroup = SIZE_MAX;
  // Folders of the staged copy of new folders that this participant made or found made.
  std::unordered_set<std::string> madeNew;
  std::vector<char> buffer;
  // What was read of each claimed entry, by its place in the claim.
  std::vector<Read> reads;
  // Opened only for an entry that cannot be read packed (another method, encrypted, or too large).
  ArchiveHandle own;
};

fs::path ZipFileCompression::StagedPath(const Run& run, std::size_t slot) {
  if (run.newFolderOf[slot] >= 0) return run.staging / kNewFolders / run.entries[slot].name;
  return run.staging / std::to_string(run.stagedBy[slot]) / std::to_string(slot / kStagingGroup) / std::to_string(slot);
}

void ZipFileCompression::Participate(ZipFileCompression* self, const std::shared_ptr<Run>& shared,
                                     std::uint32_t index) {
  Run& run = *shared;
  Participant participant;
  participant.index = index;
  participant.folder = run.staging / std::to_string(index);
  participant.reads.resize(kClaim);
  for (;;) {
    const std::size_t first = run.next.fetch_add(kClaim);
    if (first >= run.total) return;
    const std::size_t last = std::min(run.total, first + kClaim);
    ReadClaimed(run, first, last, participant);
    for (std::size_t slot = first; slot < last; ++slot) {
      try {
        const ZipExtraction::PlannedEntry& entry = run.entries[slot];
        if (entry.write && !run.failed.load()) {
          run.stagedBy[slot] = index;
          Stage(run, slot, participant, participant.reads[slot - first]);
        }
        self->Handled(run);
      } catch (const std::exception& e) {
        std::lock_guard lock(run.lock);
        if (!run.failed.exchange(true)) run.error = e.what();
      }
      if (run.done.fetch_add(1) + 1 == run.total) {
        std::lock_guard lock(run.lock);
        run.allDone.notify_all();
      }
    }
  }
}

void ZipFileCompression::ReadClaimed(Run& run, std::size_t first, std::size_t last, Participant& participant) {
  constexpr zip_uint64_t kNeeded =
      ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
  std::uint64_t budget = kClaimBytes;
  std::lock_guard lock(run.archiveLock);
  for (std::size_t slot = first; slot < last; ++slot) {
    const ZipExtraction::PlannedEntry& entry = run.entries[slot];
    Read& read = participant.reads[slot - first];
    read.how = Read::How::Skip;
    read.error.clear();
    if (!entry.write || run.failed.load()) continue;
    zip_stat_init(&read.stat);
    if (zip_stat_index(run.archive, entry.index, 0, &read.stat) != 0) {
      read.error = "cannot read the entry " + entry.name + ": " + zip_strerror(run.archive);
      continue;
    }
    const zip_stat_t& stat = read.stat;
    const bool packed = (stat.valid & kNeeded) == kNeeded && stat.encryption_method == ZIP_EM_NONE &&
                        (stat.comp_method == ZIP_CM_STORE || stat.comp_method == ZIP_CM_DEFLATE) &&
                        stat.comp_size <= kPackedReadLimit;
    if (!packed) {
      read.how = Read::How::Stream;
    } else if (stat.comp_size > budget) {
      // Read when its turn comes, so that a claim never holds more than its budget in memory.
      read.how = Read::How::Later;
    } else {
      budget -= stat.comp_size;
      try {
        ReadPacked(run.archive, entry, stat.comp_size, read.packed);
        read.how = Read::How::Packed;
      } catch (const std::exception& e) {
        read.error = e.what();
      }
    }
  }
}

void ZipFileCompression::Stage(Run& run, std::size_t slot, Participant& participant, Read& read) {
  const ZipExtraction::PlannedEntry& entry = run.entries[slot];
  const fs::path staged = StagedPath(run, slot);
  const fs::path folder = staged.parent_path();
  if (run.newFolderOf[slot] >= 0) {
    // Other participants may make the same folders at the same time: making one that is there is fine.
    if (!participant.madeNew.count(folder.native())) {
      std::error_code ec;
      fs::create_directories(folder, ec);
      if (ec) throw std::runtime_error("cannot make the folder " + folder.string() + ": " + ec.message());
      participant.madeNew.insert(folder.native());
    }
  } else if (const std::size_t group = slot / kStagingGroup; group != participant.madeGroup) {
    std::error_code ec;
    fs::create_directory(folder, ec);
    if (ec) throw std::runtime_error("cannot make the folder " + folder.string() + ": " + ec.message());
    participant.madeGroup = group;
  }
  if (participant.buffer.empty()) participant.buffer.resize(kCopyBufferSize);
  StagedFile out(staged, entry.name, entry.size);

  if (!read.error.empty()) throw std::runtime_error(read.error);
  if (read.how == Read::How::Later) {
    std::lock_guard lock(run.archiveLock);
    ReadPacked(run.archive, entry, read.stat.comp_size, read.packed);
    read.how = Read::How::Packed;
  }
  if (read.how == Read::How::Packed) {
    Unpack(entry, read.stat.comp_method == ZIP_CM_DEFLATE, read.packed, participant.buffer, out);
    out.Finish(read.stat.crc);
    return;
  }
  // libzip unpacks and checks the CRC itself.
  if (!participant.own) participant.own.reset(OpenArchive(run.archivePath));
  zip_t* archive = participant.own.get();
  zip_file_t* file = zip_fopen_index(archive, entry.index, 0);
  if (!file) throw std::runtime_error("cannot read the entry " + entry.name + ": " + zip_strerror(archive));
  std::string failure;
  for (;;) {
    const zip_int64_t got = zip_fread(file, participant.buffer.data(), participant.buffer.size());
    if (got < 0) {
      // A CRC mismatch shows here, at the end of the entry's data.
      failure = "cannot read the entry " + entry.name + ": " + zip_file_strerror(file);
      break;
    }
    if (got == 0) break;
    failure = out.Write(participant.buffer.data(), static_cast<std::size_t>(got));
    if (!failure.empty()) break;
  }
  const int closed = zip_fclose(file);
  if (failure.empty() && closed != 0) failure = "cannot read the entry " + entry.name + ": " + ZipErrorText(closed);
  if (!failure.empty()) throw std::runtime_error(failure);
  out.Finish(std::nullopt);
}

void ZipFileCompression::StageEntries(const std::shared_ptr<Run>& run, zip_t* archive, std::size_t writes) {
  // Each participant claims entries one by one; the caller works too, so the extraction finishes even
  // when every pool thread is busy (or waiting for this extractor).
  const std::size_t participants =
      std::max<std::size_t>(1, std::min<std::size_t>(engine::ThreadPool::WorkerCount(), writes));
  // Files made in one folder from several threads queue on that folder's lock, so each participant
  // stages into a folder of its own, all made before any participant starts.
  std::error_code ec;
  fs::remove_all(run->staging, ec);
  for (std::size_t p = 0; p < participants && !ec; ++p) fs::create_directories(run->staging / std::to_string(p), ec);
  if (ec) {
    const std::string why = ec.message();
    fs::remove_all(run->staging, ec);
    throw std::runtime_error("cannot make the folder " + run->staging.string() + ": " + why);
  }
  run->stagedBy.assign(run->total, 0);
  FindNewFolders(*run);

  run->archive = archive;
  for (std::size_t p = 1; p < participants; ++p)
    engine::ThreadPool::Post([this, run, p] { Participate(this, run, static_cast<std::uint32_t>(p)); });
  Participate(this, run, 0);
  {
    std::unique_lock lock(run->lock);
    run->allDone.wait(lock, [&] { return run->done.load() == run->total; });
  }
  if (run->failed.load()) {
    fs::remove_all(run->staging, ec);
    throw std::runtime_error("extraction of " + run->archivePath + " failed: " + run->error);
  }
}

void ZipFileCompression::FindNewFolders(Run& run) {
  run.newFolders.clear();
  run.newFolderOf.assign(run.total, -1);
  std::unordered_map<std::string, bool> exists;
  std::unordered_map<std::string, int> indexOf;
  for (std::size_t slot = 0; slot < run.total; ++slot) {
    const ZipExtraction::PlannedEntry& entry = run.entries[slot];
    if (!entry.write) continue;
    // The entry's folders from the top down; the first that is missing is the one to put in place.
    fs::path prefix;
    const fs::path relative = fs::path(entry.name).parent_path();
    for (const fs::path& part : relative) {
      prefix /= part;
      auto known = exists.find(prefix.native());
      if (known == exists.end()) {
        std::error_code ec;
        known = exists.emplace(prefix.native(), fs::exists(run.destination / prefix, ec) || ec).first;
      }
      if (known->second) continue;
      auto [at, added] = indexOf.emplace(prefix.native(), static_cast<int>(run.newFolders.size()));
      if (added) run.newFolders.push_back(prefix);
      run.newFolderOf[slot] = at->second;
      break;
    }
  }
}

void ZipFileCompression::CommitStaged(const Run& run) {
  std::error_code ec;
  for (const fs::path& folder : run.newFolders) {
    fs::rename(run.staging / kNewFolders / folder, run.destination / folder, ec);
    if (ec) {
      const std::string why = ec.message();
      fs::remove_all(run.staging, ec);
      throw std::runtime_error("cannot put the folder " + folder.generic_string() + " in place at " +
                               (run.destination / folder).string() + ": " + why);
    }
    UpdateSteps::Reached(UpdateSteps::kRenamed);
  }
  // Entries share their folders: each is made once.
  std::unordered_set<std::string> made;
  for (std::size_t slot = 0; slot < run.entries.size(); ++slot) {
    const ZipExtraction::PlannedEntry& entry = run.entries[slot];
    if (!entry.write || run.newFolderOf[slot] >= 0) continue;
    if (entry.target.has_parent_path()) {
      const fs::path parent = entry.target.parent_path();
      if (!made.count(parent.native())) {
        fs::create_directories(parent, ec);
        if (!ec) made.insert(parent.native());
      }
    }
    if (!ec) fs::rename(StagedPath(run, slot), entry.target, ec);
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
    run->destination = destination;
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
