// What the extractor (ZipFileCompression) and the download's unpacking (PatchStream) share about
// archive entries and the files they become. Internal to the resources folder; any thread.
#pragma once

#include <cstddef>
#include <cstdint>

struct zip;

namespace ZipFiles {

// Writes all `size` bytes, going on after a short write or an interrupted one; false on a failure.
bool WriteAll(int fd, const void* data, std::size_t size);

// True when the archive's entry is a symbolic link (an entry made on a Unix system with a link mode).
bool IsSymbolicLink(zip* archive, std::uint64_t index);

}  // namespace ZipFiles
