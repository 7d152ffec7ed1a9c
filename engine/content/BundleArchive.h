// Engine-internal: one bundle file opened with libzip, its index read and checked. The archive reads
// lazily from the file for as long as it is open, which is why content on disk is only ever replaced
// by renaming a new file into place.
// Threads: Open runs on any thread (asynchronous opens run it on the thread pool); Read may be called
// from any thread, one caller at a time per archive under its own lock (a leaf).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/BundleFormat.h"

struct zip;

namespace engine::detail {

// Why a bundle file could not be opened; what() is the reason alone, the caller names the bundle.
class BundleOpenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class BundleArchive {
 public:
  // `crc` 0 skips the check; otherwise it must be the CRC-32 of the bytes after `offset`. Throws
  // BundleOpenError: a missing or unreadable file, a file shorter than the offset, no archive at the
  // offset, a truncated or damaged archive, a CRC mismatch, a missing or bad index.
  static std::unique_ptr<BundleArchive> Open(const std::filesystem::path& path, std::uint32_t crc,
                                             std::uint64_t offset);
  ~BundleArchive();
  BundleArchive(const BundleArchive&) = delete;
  BundleArchive& operator=(const BundleArchive&) = delete;

  const bundle::BundleIndex& index() const { return m_index; }
  const std::filesystem::path& path() const { return m_path; }

  // The bytes of an entry. Throws std::runtime_error when it is missing or cannot be read (a file
  // damaged after it was opened).
  std::vector<std::uint8_t> Read(std::string_view entry);

 private:
  BundleArchive(std::filesystem::path path, zip* archive);
  std::vector<std::uint8_t> ReadLocked(std::string_view entry);

  std::filesystem::path m_path;
  std::mutex m_mutex;
  zip* m_archive;
  bundle::BundleIndex m_index;
};

}  // namespace engine::detail
