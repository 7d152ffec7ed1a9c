// A 2,000-entry, 200 MB patch archive (deflate level 6; half the entries compressible text, half random
// bytes), extracted by ZipFileCompression into a fresh folder each round (staging, size and CRC checks
// and the renames inside the timed part), against `unzip -o -q` of the same archive in the same run.
// The archive is read once before timing, so both read it from the page cache.
// Goal: at least 1.5x unzip's speed.
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "framework/resources/ZipFileCompression.h"
#include "support/Ratio.h"

namespace {

namespace fs = std::filesystem;

constexpr int kEntries = 2000;
constexpr std::size_t kEntrySize = 100 * 1000;

class PatchArchive {
 public:
  PatchArchive() : m_root(fs::temp_directory_path() / ("extract-bench-" + std::to_string(::getpid()))) {
    fs::remove_all(m_root);
    fs::create_directories(m_root);
    Build();
    std::ifstream warm(archive(), std::ios::binary);
    std::vector<char> buffer(1 << 20);
    while (warm.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || warm.gcount() > 0) {
    }
  }
  ~PatchArchive() { fs::remove_all(m_root); }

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

PatchArchive& Archive() {
  static PatchArchive archive;
  return archive;
}

void BM_ZipFileCompression(benchmark::State& state) {
  ZipFileCompression zip;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path target = Archive().Fresh("ours");
    state.ResumeTiming();
    zip.DeCompressSync(Archive().archive().string(), target.string(), true, {});
  }
}

void BM_Unzip(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path target = Archive().Fresh("unzip");
    const std::string command = "unzip -o -q '" + Archive().archive().string() + "' -d '" + target.string() + "'";
    state.ResumeTiming();
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("unzip failed");
      break;
    }
  }
}

BENCHMARK(BM_ZipFileCompression)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(3);
BENCHMARK(BM_Unzip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
  // The extractor's success line per round is not what is measured.
  engine::Debug::SetMinimumLevel(engine::LogType::Error);
  engine::Debug::SetSink([](engine::LogType, std::string_view) {});
  Archive();
  return bench::RunWithRatio(argc, argv, "extract_vs_unzip", "BM_ZipFileCompression/iterations:2/repeats:3/real_time",
                             "BM_Unzip/iterations:2/repeats:3/real_time", bench::RatioOf::Throughput);
}
