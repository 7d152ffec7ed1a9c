// Ours: ZipFileCompression extracting the 2,000-entry patch archive (200 MB unpacked), the whole
// process pinned to one core, so that its threads share it. Peer: one `unzip` process extracting the
// same archive on the same core (it inherits the pinning). Fair: the same archive from the page cache,
// one core each, the same files written; ours also stages, checks and renames. Both extractions are
// checked to leave the same files first. This is the figure of the extractor's own work per core, which
// the eight-thread figure scales. See support/ExtractBench.h. Goal: at least 2.5x the peer's throughput.
#include <sched.h>

#include <cstdio>

#include "support/ExtractBench.h"

namespace {

void BM_Extract(benchmark::State& state) { bench::ExtractOurs(state); }

void BM_Unzip(benchmark::State& state) { bench::ExtractPeer(state); }

BENCHMARK(BM_Extract)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(5);
BENCHMARK(BM_Unzip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(5);

// Before any thread is made, so that the pool's threads and every child process inherit it.
bool PinToOneCore() {
  const int core = sched_getcpu();
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(core < 0 ? 0 : core, &set);
  return sched_setaffinity(0, sizeof set, &set) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (!PinToOneCore()) {
    std::fprintf(stderr, "extract_1core_vs_unzip: cannot pin the process to one core\n");
    return 1;
  }
  return bench::RunExtraction(argc, argv, "extract_1core_vs_unzip", 1);
}
