// The zip extractor (libzip): extracts an archive into a folder, reports per-entry progress to the main
// thread through ActionList, and packs a folder into an archive.
//
// Extraction never writes outside its target folder and never rewrites a file in place: every entry is
// first written whole into a staging folder inside the target, checked (size and CRC), and only when
// every entry of the archive has come through are the files renamed over their targets, so an open
// bundle keeps reading its old file and a damaged archive changes nothing. Entries are staged in
// parallel on the thread pool.
//
// Threads: DeCompress runs the extraction on a thread-pool task; DeCompressSync on the calling thread,
// with pool threads helping. GetDecompressProgress, progress() and fileNameList() may be read from any
// thread while an extraction runs. One extractor runs one extraction at a time: a second one waits for
// the first. Compress runs on the calling thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/core/ICompression.h"

struct zip;
using zip_t = struct zip;

// Caps on what one archive may unpack to. The defaults admit real patches (hundreds of MB, thousands of
// bundles) and refuse an archive built to fill the device.
struct ExtractionLimits {
  std::uint64_t maxEntrySize = std::uint64_t{1} << 30;
  std::uint64_t maxArchiveSize = std::uint64_t{4} << 30;
  std::uint64_t maxEntries = 200000;
};

class ZipFileCompression : public ICompression, public std::enable_shared_from_this<ZipFileCompression> {
 public:
  // Inside the target folder while an extraction runs; an entry of that name is never extracted, and a
  // staging folder left by a stopped process is cleared by the next extraction.
  static constexpr const char* kStagingFolder = ".unzip-staging";

  ZipFileCompression() = default;

  // Why an entry of that name is never extracted ("" when it may be): the containment rule, or the
  // staging folder's name.
  static std::string UnsafeEntryName(const std::string& name);

  float GetDecompressProgress() override;
  // Packs the folder's files (sorted, names relative to the folder with "/") at the default deflate
  // level into a new file that replaces the destination once it is complete. The destination itself
  // and its temporary file are never packed, nor are symbolic links. Throws std::runtime_error.
  void Compress(const std::string& sourceDirectoryName, const std::string& destinationArchiveFileName) override;
  // Keeps the extractor alive until the task has ended when it is owned by a std::shared_ptr.
  Task DeCompress(const std::string& sourceArchiveFileName, const std::string& destinationDirectoryName, bool overwrite,
                  ProgressAction progressFunc) override;
  // Logs each skipped entry (a name that is empty, rooted, with "..", a backslash, a drive, a control
  // character, or a symbolic link) with its name. Throws std::runtime_error for a missing or damaged
  // archive, an entry over the limits, an entry that what stands in the target would stop (a folder
  // where a file goes, a file or a symbolic link where a folder goes), a CRC mismatch or a file that
  // cannot be written; nothing of the target is replaced then.
  void DeCompressSync(const std::string& sourceArchiveFileName, const std::string& destinationDirectoryName,
                      bool overwrite, ProgressAction progressFunc) override;

  // True when two or more distinct names of the list are in fileNameList.
  bool Contains(const std::vector<std::string>& names) const;

  float progress() const { return m_progress.load(); }
  // The file entries of the last extraction, in archive order (a copy, safe during an extraction).
  std::vector<std::string> fileNameList() const;

  // Read when an extraction starts.
  ExtractionLimits limits;

 private:
  struct Run;
  // The stage: every entry to be written goes whole into the staging folder, pool threads helping, each
  // participant into a folder of its own. Throws, leaving no staging folder, when one cannot be.
  void StageEntries(const std::shared_ptr<Run>& run, zip_t* archive, std::size_t writes);
  // The commit: renames the new folders into place, then the other staged files over their targets,
  // then clears the staging folder.
  static void CommitStaged(const Run& run);
  struct Participant;
  struct Read;
  // A participant claims this many entries at a time and reads their packed bytes (up to kClaimBytes of
  // them) under one hold of the shared archive's lock: taken once an entry, the lock would hand itself
  // from thread to thread as often as there are entries, each time waking a sleeping one.
  static constexpr std::size_t kClaim = 8;
  static constexpr std::uint64_t kClaimBytes = std::uint64_t{2} << 20;
  // Staged files are grouped in folders of this many, so that no folder grows long.
  static constexpr std::size_t kStagingGroup = 256;
  // The staging folder's copy of the target's new folders.
  static constexpr const char* kNewFolders = "new";
  static std::filesystem::path StagedPath(const Run& run, std::size_t slot);
  static void FindNewFolders(Run& run);
  // Claims and stages entries until none is left.
  static void Participate(ZipFileCompression* self, const std::shared_ptr<Run>& run, std::uint32_t index);
  static void ReadClaimed(Run& run, std::size_t first, std::size_t last, Participant& participant);
  static void Stage(Run& run, std::size_t slot, Participant& participant, Read& read);
  void Handled(Run& run);

  std::atomic<float> m_progress{0.0f};
  mutable std::mutex m_namesLock;
  std::vector<std::string> m_fileNameList;
  // Held for a whole extraction.
  std::mutex m_runLock;
  // Numbers the extractions, so that a progress value still queued from the last one never stands in
  // for the first value of the next.
  std::atomic<std::size_t> m_generation{0};
};
