// Ours: ZipFileCompression extracting the 2,000-entry patch archive (200 MB unpacked) with all its
// threads (the caller and the pool's helpers, eight on a machine of eight cores or more). Peer: as many
// `unzip` processes at once, each extracting a disjoint, contiguous group of the entries into the same
// folder. Fair: the same archive from the page cache, the same threads, the same files written; ours
// also stages, checks and renames, which unzip does not. Both extractions are checked to leave the same
// files first. See support/ExtractBench.h. Goal: at least 1.5x the peer's throughput.
#include "support/ExtractBench.h"

namespace {

void BM_Extract(benchmark::State& state) { bench::ExtractOurs(state); }
void BM_Unzip(benchmark::State& state) { bench::ExtractPeer(state); }

BENCHMARK(BM_Extract)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(5);
BENCHMARK(BM_Unzip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunExtraction(argc, argv, "extract_vs_unzip8", bench::ExtractorThreads());
}
