// The plan of an extraction (ZipFileCompression::DeCompressSync): from the archive's list of entries to
// what is written where, kept apart from libzip and the file operations so that it can be checked on its
// own. Plain values in and out. Internal to the resources folder; runs on the extracting thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/resources/ZipFileCompression.h"

namespace ZipExtraction {

// One entry of the archive's central directory.
struct ListedEntry {
  std::uint64_t index = 0;
  std::string name;
  // Its unpacked size, when the archive states one.
  std::optional<std::uint64_t> size;
  bool symbolicLink = false;
};

struct Listing {
  std::vector<ListedEntry> entries;
  // Why reading stopped before the end ("" when every entry was read).
  std::string error;
};

struct PlannedEntry {
  std::uint64_t index = 0;
  std::string name;
  std::filesystem::path target;
  std::uint64_t size = 0;
  // Staged and renamed into place; false for folders, skipped names and files kept as they are.
  bool write = false;
};

struct Skipped {
  std::string name;
  std::string why;
};

struct Plan {
  // One for every entry of the listing, in archive order, so that each counts for progress.
  std::vector<PlannedEntry> entries;
  // The file entries (skipped ones too), in archive order.
  std::vector<std::string> names;
  // Entries that are not extracted, each to be logged.
  std::vector<Skipped> skipped;
  std::size_t writes = 0;
  // Why the archive is refused ("" when it is not): nothing may be extracted then.
  std::string error;
};

// Decides for each entry of `listing` whether and where it goes under `destination`. With `overwrite`
// off, a file for which `exists` holds is kept. Refuses an archive over `limits`, one whose listing is
// incomplete, and one that writes a file where another of its entries needs a folder.
Plan PlanExtraction(const Listing& listing, const std::string& archivePath, const std::filesystem::path& destination,
                    bool overwrite, const ExtractionLimits& limits,
                    const std::function<bool(const std::filesystem::path&)>& exists);

}  // namespace ZipExtraction
