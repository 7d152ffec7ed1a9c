// The MD5 of a 256 MB file through the hashing that GetMD5FromPath's pool task runs, against md5sum on
// the same file in the same run. The file is written once and read once before timing, so both sides
// read it from the page cache.
// Fair: the same file from the page cache, one thread each. Goal: our throughput at least 0.95x md5sum's.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "framework/core/MD5Text.h"
#include "support/Ratio.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFileSize = 256u << 20;

// The benchmark's file in a folder of its own, removed when the program ends.
class HashedFile {
 public:
  HashedFile() {
    std::string pattern = (fs::temp_directory_path() / "md5-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder from " + pattern);
    m_folder = pattern;
    m_path = m_folder / "payload.bin";

    // Incompressible, reproducible bytes.
    std::vector<std::uint64_t> block(1 << 17);
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    std::ofstream out(m_path, std::ios::binary);
    for (std::size_t written = 0; written < kFileSize; written += block.size() * sizeof(block[0])) {
      for (auto& word : block) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        word = state;
      }
      out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * 8));
    }
    if (!out) throw std::runtime_error("cannot write " + m_path.string());
    out.close();
    // Reading it once puts it in the page cache for both sides, and gives the hash md5sum must match.
    m_md5 = MD5Text::OfFile(m_path);
  }
  ~HashedFile() {
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
  }

  const fs::path& path() const { return m_path; }
  const std::string& md5() const { return m_md5; }

 private:
  fs::path m_folder;
  fs::path m_path;
  std::string m_md5;
};

HashedFile* g_file = nullptr;

std::string Md5sum(const fs::path& path) {
  const std::string command = "md5sum '" + path.string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {};
  char digest[33] = {};
  const std::size_t got = std::fread(digest, 1, 32, pipe);
  pclose(pipe);
  return std::string(digest, got);
}

void BM_GetMD5FromPathHash(benchmark::State& state) {
  for (auto _ : state) {
    const std::string md5 = MD5Text::OfFile(g_file->path());
    if (md5 != g_file->md5()) state.SkipWithError("the hash changed between runs");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}
BENCHMARK(BM_GetMD5FromPathHash)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(7);

void BM_Md5sum(benchmark::State& state) {
  for (auto _ : state) {
    if (Md5sum(g_file->path()) != g_file->md5()) state.SkipWithError("md5sum disagrees or did not run");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}
BENCHMARK(BM_Md5sum)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(7);

}  // namespace

int main(int argc, char** argv) {
  HashedFile file;
  g_file = &file;
  return bench::RunWithRatio(argc, argv, "md5_vs_md5sum", "BM_GetMD5FromPathHash/iterations:2/repeats:7/real_time",
                             "BM_Md5sum/iterations:2/repeats:7/real_time", bench::RatioOf::Throughput);
}
