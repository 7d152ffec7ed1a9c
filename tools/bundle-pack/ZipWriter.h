// A zip archive built in memory with libzip, the same bytes for the same entries every time: entries
// in the order they are added, one fixed time stamp (1980-01-01 00:00) and fixed file attributes. Bundles
// and, later, patch archives are made with it. Any thread; one writer per thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bundlepack {

class ZipWriter {
 public:
  // `compress` false stores the bytes as they are (for images and audio, compressed already).
  void Add(std::string name, std::vector<std::uint8_t> bytes, bool compress = true);
  // A symbolic link entry pointing at `target` (for archives that test what an extractor refuses).
  void AddSymlink(std::string name, std::string target);

  // The archive. Throws std::runtime_error when libzip fails (out of memory).
  std::vector<std::uint8_t> Finish() const;

 private:
  struct Entry {
    std::string name;
    std::vector<std::uint8_t> bytes;
    bool compress;
    bool symlink = false;
  };
  std::vector<Entry> m_entries;
};

}  // namespace bundlepack
