// The patch archive the extraction benchmarks build, in a temporary folder that goes with them: deflate
// level 6, alternate entries compressible text and random bytes, under 20 folders. The default is 2,000 entries of
// 100,000 bytes, which unpack to 200 MB (the archive itself is about 101 MB). An archive is read once
// after it is built, so that every reader finds it in the page cache.
#pragma once

#include <unistd.h>
#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

namespace fs = std::filesystem;

struct ArchiveSpec {
  int entries = 2000;
  std::size_t minSize = 100 * 1000;
  std::size_t maxSize = 100 * 1000;
  // Told apart in the temporary folder's name.
  const char* name = "patch";
};

// The bytes of entry `index`, `size` of them: compressible text for even indices, random bytes for odd.
inline void FillEntry(std::string& bytes, std::size_t size, std::size_t index, std::mt19937_64& random) {
  static const std::string words = "bundle asset texture window effect scene module ";
  bytes.resize(size);
  if (index % 2 == 0) {
    for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = words[(k * 7 + index + (k >> 9)) % words.size()];
    return;
  }
  for (std::size_t k = 0; k < bytes.size(); k += 8) {
    const std::uint64_t v = random();
    for (std::size_t b = 0; b < 8 && k + b < bytes.size(); ++b) bytes[k + b] = static_cast<char>(v >> (8 * b));
  }
}

class PatchArchive {
 public:
  explicit PatchArchive(ArchiveSpec spec = {})
      : m_spec(spec),
        m_root(fs::temp_directory_path() / (std::string(spec.name) + "-bench-" + std::to_string(::getpid()))) {
    fs::remove_all(m_root);
    fs::create_directories(m_root);
    Build();
    std::ifstream warm(archive(), std::ios::binary);
    std::vector<char> buffer(1 << 20);
    while (warm.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || warm.gcount() > 0) {
    }
  }
  ~PatchArchive() { fs::remove_all(m_root); }
  PatchArchive(const PatchArchive&) = delete;
  PatchArchive& operator=(const PatchArchive&) = delete;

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
    std::uniform_int_distribution<std::size_t> size(m_spec.minSize, m_spec.maxSize);
    std::vector<std::string> data(m_spec.entries);
    int code = 0;
    zip_t* zip = zip_open(archive().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip) throw std::runtime_error("cannot create the bench archive");
    auto add = [&](const std::string& name, const std::string& bytes) {
      zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
      const zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8);
      zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6);
    };
    for (int i = 0; i < m_spec.entries; ++i) {
      std::string& bytes = data[i];
      FillEntry(bytes, size(random), static_cast<std::size_t>(i), random);
      add("bundles/group" + std::to_string(i % 20) + "/bundle" + std::to_string(i), bytes);
    }
    if (zip_close(zip) != 0) throw std::runtime_error("cannot write the bench archive");
  }

  ArchiveSpec m_spec;
  fs::path m_root;
};

}  // namespace bench
