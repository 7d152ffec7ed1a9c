// Engine-internal: one bundle file opened with libzip, its index read and checked. The archive reads
// lazily from the file for as long as it is open, which is why content on disk is only ever replaced
// by renaming a new file into place.
// Threads: Open runs on any thread (asynchronous opens run it on the thread pool); Read may be called
// from any thread, one caller at a time per archive under its own lock (a leaf).
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/BundleFormat.h"

struct zip;
struct zip_source;
typedef struct zip_source zip_source_t;

namespace engine::detail {

// Why a bundle file could not be opened; what() is the reason alone, the caller names the bundle.
class BundleOpenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A bundle file opened for reading, before anything in it is looked at: the open file tells its
// identity (device and inode) without a second look-up by path, which matters when many small bundles
// open at once. Never throws; a file that could not be opened keeps the reason for BundleArchive::Open.
class BundleFile {
 public:
  explicit BundleFile(const std::filesystem::path& path);
  ~BundleFile();
  BundleFile(BundleFile&& other) noexcept;
  BundleFile& operator=(BundleFile&&) = delete;
  BundleFile(const BundleFile&) = delete;

  // Device and inode, once the file is open and is a regular file.
  std::optional<std::pair<std::uint64_t, std::uint64_t>> Identity() const;

 private:
  friend class BundleArchive;

  std::FILE* m_file = nullptr;
  // errno of a failed open.
  int m_error = 0;
  bool m_regular = false;
  std::uint64_t m_size = 0, m_device = 0, m_inode = 0;
  // The stream's buffer, handed over with the stream, so that stdio needs no look at the file to size one.
  std::unique_ptr<char[]> m_buffer;
};

class BundleArchive {
 public:
  // `crc` 0 skips the check; otherwise it must be the CRC-32 of the bytes after `offset`. Throws
  // BundleOpenError: a missing or unreadable file, a file shorter than the offset, no archive at the
  // offset, a truncated or damaged archive, a CRC mismatch, a missing or bad index.
  static std::unique_ptr<BundleArchive> Open(const std::filesystem::path& path, std::uint32_t crc,
                                             std::uint64_t offset);
  // The same, for a file opened already.
  static std::unique_ptr<BundleArchive> Open(BundleFile file, std::uint32_t crc, std::uint64_t offset);
  // The same, for an archive held in memory (a fetched bundle); the archive keeps the bytes.
  static std::unique_ptr<BundleArchive> OpenMemory(std::vector<std::uint8_t> bytes, std::uint32_t crc);
  // The same, reading the caller's bytes in place: they must outlive the archive.
  static std::unique_ptr<BundleArchive> OpenView(std::span<const std::uint8_t> bytes);
  ~BundleArchive();
  BundleArchive(const BundleArchive&) = delete;
  BundleArchive& operator=(const BundleArchive&) = delete;

  const bundle::BundleIndex& index() const { return m_index; }
  // Hands the index over to its bundle, which keeps it past the archive; index() is empty after it.
  bundle::BundleIndex TakeIndex() { return std::move(m_index); }

  // The largest entry a bundle may hold (its index included): 256 MiB, far above any asset a phone
  // can use. An entry that declares more is refused before anything of it is read.
  static constexpr std::uint64_t kMaxEntryBytes = std::uint64_t{256} << 20;
  // What is allocated for an entry before its first bytes arrive; past it the buffer grows with them.
  static constexpr std::uint64_t kFirstReadBytes = std::uint64_t{64} << 10;

  // The bytes of an entry. Throws std::runtime_error naming the entry when it is missing, declares
  // more than kMaxEntryBytes, or cannot be read (holds less than it declares, or the file was damaged
  // after it was opened); the caller names the bundle. Memory follows what the entry really yields.
  std::vector<std::uint8_t> Read(std::string_view entry);

 private:
  BundleArchive(zip* archive, std::unique_ptr<char[]> buffer);
  // Opens the archive behind `source` (taken over: freed on failure) and reads and checks its index.
  static std::unique_ptr<BundleArchive> OpenSource(zip_source_t* source, std::unique_ptr<char[]> buffer,
                                                   std::vector<std::uint8_t> memory);
  std::vector<std::uint8_t> ReadLocked(std::string_view entry);

  std::mutex m_mutex;
  zip* m_archive;
  // The buffer of the stream the archive reads through; freed only after the archive closed the stream.
  std::unique_ptr<char[]> m_buffer;
  // The bytes of an archive opened from memory, which the archive reads in place.
  std::vector<std::uint8_t> m_memory;
  bundle::BundleIndex m_index;
};

}  // namespace engine::detail
