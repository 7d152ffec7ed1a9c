// The unpacking of a patch archive while it is still being downloaded. The archive's entries arrive in
// order, each a local header and its packed bytes, long before the archive's directory at its end; a
// follower reads the growing file, and pool helpers unpack each entry whose bytes are all there into a
// fresh folder (the apply's incoming folder) and check it, so that by the time the download ends most of
// the extraction is done.
//
// It is only ever a head start: the result counts once the whole archive is there and its directory
// says, entry for entry, what the local headers said (ResourcesUpdateHelper compares them). Anything the
// follower does not handle plainly (an unsafe or repeated name, a data descriptor, encryption, another
// method, ZIP64 sizes, a limit passed, bytes that do not unpack to their CRC and size, a file that cannot
// be written) ends the head start, and the apply extracts the archive the usual way, which reports the
// fault. Nothing outside the folder is written; files are created new, never through a link.
//
// A Player's end abandons every stream still following a download (its web thread stops, so the
// download never ends), which lets the end's wait for the pool finish.
//
// Threads: Start, Finish, Abandon and Wait on one owning thread (the main thread, or the apply's pool
// task); the follower runs on a pool thread and unpacks entries itself when the helpers fall behind, so
// that it ends even with every other pool thread busy. Wait helps with queued entries too.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "framework/resources/ZipFileCompression.h"

class PatchStream {
 public:
  // What an entry's local header said: compared with the archive's directory once it is complete.
  struct Entry {
    std::string name;
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint64_t packedSize = 0;
    std::uint64_t size = 0;
    // Where its local header starts in the archive.
    std::uint64_t headerOffset = 0;
  };
  // Why an unpacked file is refused ("" when it is not). `bytes` holds the whole file when it was
  // unpacked in memory; otherwise it is empty and `file` is to be read. Runs on pool threads.
  using FileCheck = std::function<std::string(const std::string& name, std::span<const std::uint8_t> bytes,
                                              const std::filesystem::path& file)>;
  struct Result {
    // Every entry up to the archive's directory was unpacked into the folder with its stated size and
    // CRC, and checked.
    bool complete = false;
    // Why not, for the log.
    std::string why;
    // In archive order, folders included.
    std::vector<Entry> entries;
    // The files the check refused, with why, in no particular order.
    std::vector<std::pair<std::string, std::string>> refused;
  };

  // Follows `partial` (the download's file while it is written; `finished` is where it is once the
  // download is complete) into `folder`, which is made anew. Entries over `limits` end the head start.
  static std::shared_ptr<PatchStream> Start(std::filesystem::path partial, std::filesystem::path finished,
                                            std::filesystem::path folder, ExtractionLimits limits, FileCheck check);
  // Abandons a stream whose result nobody took.
  ~PatchStream();
  PatchStream(const PatchStream&) = delete;
  PatchStream& operator=(const PatchStream&) = delete;

  // The download is complete: what is in the file is all that comes. The follower reads it to its end.
  void Finish();
  // Waits until the follower and every unpacking have ended.
  const Result& Wait();
  // The download failed or nobody will use the result: stops the follower at its next step, waits for
  // it, and removes the folder, unless the folder was adopted. Safe to call more than once, and after
  // Wait.
  void Abandon();
  // Since Start: the extraction's time, most of it beside the download.
  long long ElapsedMilliseconds() const;
  // The folder is the caller's from now on (the apply places its files): Abandon leaves it.
  void Adopt() { m_adopted = true; }

  // Why the archive's directory is not, entry for entry, what the local headers said ("" when it is):
  // a count, name, size, packed size, CRC, method or local header's place that differs, encryption, a
  // symbolic link, or a directory that needs ZIP64 records. The directory is read both by libzip, as
  // the extractor reads it, and as it stands, for the places libzip does not tell.
  static std::string DirectoryDiffers(const std::filesystem::path& archive, const std::vector<Entry>& entries);

  struct State;

 private:
  explicit PatchStream(std::shared_ptr<State> state) : m_state(std::move(state)) {}
  std::shared_ptr<State> m_state;
  bool m_abandoned = false;
  bool m_adopted = false;
};
