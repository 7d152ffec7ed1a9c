// The splitter's pass over a receive buffer of 64-byte frames, every message queued, against a bare loop
// that reads each length and copies each payload into a new buffer.
// Fair: the same bytes and one new buffer a frame, one thread; ours also queues each message. Goal: at least 0.5x the
// bare loop's throughput.
#include "support/Ratio.h"
#include "support/SplitterBench.h"

namespace {

constexpr int kFrameSize = 64;

void BM_SplitterPass(benchmark::State& state) { bench::SplitterPass(state, kFrameSize); }
BENCHMARK(BM_SplitterPass)->UseRealTime()->Repetitions(5);

void BM_BareLoop(benchmark::State& state) { bench::BareCopy(state, kFrameSize); }
BENCHMARK(BM_BareLoop)->UseRealTime()->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatio(argc, argv, "splitter_small_vs_bare", "BM_SplitterPass/repeats:5/real_time",
                             "BM_BareLoop/repeats:5/real_time", bench::RatioOf::Throughput);
}
