// Resuming the second half of a 256 MB file over loopback: DownloadScript continuing its partial file
// with a ranged request, against `curl -C -` continuing the same half file, in the same run.
// Fair: the same server, half file and bytes written; ours also runs its frames. Goal: at
// least 0.9x curl's throughput.
#include <filesystem>
#include <fstream>

#include "support/LoopbackFile.h"
#include "support/Ratio.h"

namespace {

bench::LoopbackFile& File() {
  static bench::LoopbackFile file;
  return file;
}

// Cuts a complete download back to its first half, where `into` expects to resume it.
void Halve(const std::filesystem::path& complete, const std::filesystem::path& into) {
  std::filesystem::resize_file(complete, bench::kFileSize / 2);
  if (into != complete) std::filesystem::rename(complete, into);
}

// A partial file of DownloadScript is continued only beside the version its first half came from, as the
// cut download it stands for would have left it.
void KeepVersion(const std::filesystem::path& target) {
  std::ofstream(HttpNet::DownloadScript::ValidatorPathOf(target), std::ios::binary) << bench::kFileVersion;
}

void BM_DownloadScriptResume(benchmark::State& state) {
  const auto target = File().root() / "script" / "file.bin";
  bench::DownloadRunner runner(File().root() / "data");
  std::filesystem::remove(target);
  if (!runner.Download(File().Url(), target)) state.SkipWithError("DownloadScript failed");
  for (auto _ : state) {
    state.PauseTiming();
    Halve(target, HttpNet::DownloadScript::PartialPathOf(target));
    KeepVersion(target);
    state.ResumeTiming();
    if (!runner.Download(File().Url(), target)) {
      state.SkipWithError("DownloadScript failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bench::kFileSize / 2));
}

void BM_CurlResume(benchmark::State& state) {
  const auto target = File().root() / "curl.bin";
  if (!File().Curl(target, false)) state.SkipWithError("curl failed");
  for (auto _ : state) {
    state.PauseTiming();
    Halve(target, target);
    state.ResumeTiming();
    if (!File().Curl(target, true)) {
      state.SkipWithError("curl failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bench::kFileSize / 2));
}

BENCHMARK(BM_DownloadScriptResume)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(5);
BENCHMARK(BM_CurlResume)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  File();
  return bench::RunWithRatio(argc, argv, "resume_vs_curl", "BM_DownloadScriptResume/iterations:3/repeats:5/real_time",
                             "BM_CurlResume/iterations:3/repeats:5/real_time", bench::RatioOf::Throughput);
}
