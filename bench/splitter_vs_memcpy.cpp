// The splitter's pass over a receive buffer of 4 KiB frames, every message queued, against memcpy of
// the same payloads into fresh buffers of the frames' sizes.
// Fair: the same payloads into fresh buffers, one thread; ours also reads the lengths and queues. Goal: at least 0.5x
// memcpy's throughput.
#include "support/Ratio.h"
#include "support/SplitterBench.h"

namespace {

constexpr int kFrameSize = 4096;

void BM_SplitterPass(benchmark::State& state) { bench::SplitterPass(state, kFrameSize); }
BENCHMARK(BM_SplitterPass)->UseRealTime()->Repetitions(5);

void BM_Memcpy(benchmark::State& state) { bench::BareCopy(state, kFrameSize); }
BENCHMARK(BM_Memcpy)->UseRealTime()->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatio(argc, argv, "splitter_vs_memcpy", "BM_SplitterPass/repeats:5/real_time",
                             "BM_Memcpy/repeats:5/real_time", bench::RatioOf::Throughput);
}
