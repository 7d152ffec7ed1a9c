// A 2,000-entry, 200 MB patch archive (deflate level 6; half the entries compressible text, half random
// bytes), extracted by ZipFileCompression into a fresh folder each round (staging, size and CRC checks
// and the renames inside the timed part), against `unzip -o -q` of the same archive in the same run.
// The archive is read once before timing, so both read it from the page cache.
// Goal: at least 1.5x unzip's speed.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "framework/resources/ZipFileCompression.h"
#include "support/PatchArchive.h"
#include "support/Ratio.h"

namespace {

namespace fs = std::filesystem;

bench::PatchArchive& Archive() {
  static bench::PatchArchive archive;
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
