// A 256 MB file over loopback through DownloadScript (size probe, then the download, frames run back to
// back), against `curl -o` of the same url in the same run.
// Fair: the same server, file and bytes written; ours also runs its frames. Goal: at least 0.9x curl's throughput.
#include <filesystem>

#include "support/LoopbackFile.h"
#include "support/Ratio.h"

namespace {

bench::LoopbackFile& File() {
  static bench::LoopbackFile file;
  return file;
}

void BM_DownloadScript(benchmark::State& state) {
  const auto target = File().root() / "script" / "file.bin";
  bench::DownloadRunner runner(File().root() / "data");
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(target);
    state.ResumeTiming();
    if (!runner.Download(File().Url(), target)) {
      state.SkipWithError("DownloadScript failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bench::kFileSize));
}

void BM_Curl(benchmark::State& state) {
  const auto target = File().root() / "curl.bin";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(target);
    state.ResumeTiming();
    if (!File().Curl(target, false)) {
      state.SkipWithError("curl failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bench::kFileSize));
}

BENCHMARK(BM_DownloadScript)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(5);
BENCHMARK(BM_Curl)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  File();
  return bench::RunWithRatio(argc, argv, "download_vs_curl", "BM_DownloadScript/iterations:3/repeats:5/real_time",
                             "BM_Curl/iterations:3/repeats:5/real_time", bench::RatioOf::Throughput);
}
