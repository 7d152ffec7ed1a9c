// The patch archive the extraction and update benchmarks share: 2,000 entries of 100,000 bytes that
// unpack to 200 MB (the archive itself is about 101 MB), deflate level 6, half the entries compressible
// text and half random bytes, in a temporary folder that goes with it.
// It is read once after it is built, so that every reader finds it in the page cache.
#pragma once

#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

namespace fs = std::filesystem;

constexpr int kEntries = 2000;
constexpr std::size_t kEntrySize = 100 * 1000;

class PatchArchive {
 public:
  PatchArchive() : m_root(fs::temp_directory_path() / ("patch-bench-" + std::to_string(::getpid()))) {
    fs::remove_all(m_root);
    fs::create_directories(m_root);
    Build();
    std::ifstream warm(archive(), std::ios::binary);
    std::vector<char> buffer(1 << 20);
    while (warm.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || warm.gcount() > 0) {
    }
  }
  ~PatchArchive() { fs::remove_all(m_root); }

  const fs::path& root() const { return m_root; }
  fs::path archive() const { return m_root / "patch.zip"; }
  fs::path Fresh(const char* name) const {
    const fs::path target = m_root / name;
    fs::remove_all(target);
    return target;
  }

 private:
  void Build() {
    std::mt19937_64 random(11);
    m_data.resize(kEntries);
    const std::string words = "bundle asset texture window effect scene module ";
    int code = 0;
    zip_t* zip = zip_open(archive().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip) throw std::runtime_error("cannot create the bench archive");
    for (int i = 0; i < kEntries; ++i) {
      std::string& bytes = m_data[i];
      bytes.resize(kEntrySize);
      if (i % 2 == 0) {
        for (std::size_t k = 0; k < kEntrySize; ++k) bytes[k] = words[(k * 7 + i + (k >> 9)) % words.size()];
      } else {
        for (std::size_t k = 0; k < kEntrySize; k += 8) {
          const std::uint64_t v = random();
          for (std::size_t b = 0; b < 8 && k + b < kEntrySize; ++b) bytes[k + b] = static_cast<char>(v >> (8 * b));
        }
      }
      const std::string name = "bundles/group" + std::to_string(i % 20) + "/bundle" + std::to_string(i);
      zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
      const zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8);
      zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6);
    }
    if (zip_close(zip) != 0) throw std::runtime_error("cannot write the bench archive");
    m_data.clear();
  }

  fs::path m_root;
  std::vector<std::string> m_data;
};

}  // namespace bench
