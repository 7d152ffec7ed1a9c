// Ours: eight producer threads each queue 250,000 plain actions into ActionList while the main thread
// drains it (ActionList::Update, as the frame loop runs it) until every action has run. Peer: the same
// eight producers and the same draining main thread through boost::lockfree::queue (capacity for a
// million, so that no push waits): each action is a function and its argument, popped and run by
// the main thread. Fair: the same threads, the same number of actions, each run once on the main
// thread; ours keeps std::function actions (the type its callers hand it) behind a lock, the peer
// plain values without one. Both are checked to run every action exactly once. Goal: at least 0.7x
// the peer's throughput.
#include <atomic>
#include <boost/lockfree/queue.hpp>
#include <cstdio>
#include <thread>
#include <vector>

#include "framework/core/ActionList.h"
#include "support/Ratio.h"

namespace {

constexpr int kProducers = 8;
constexpr long kPerProducer = 250000;
constexpr long kActions = kProducers * kPerProducer;

class LockFreeQueue {
 public:
  struct Action {
    void (*run)(long*);
    long* counter;
  };
  void Add(void (*run)(long*), long* counter) {
    while (!m_queue.push(Action{run, counter})) {
    }
  }
  void Update() {
    Action action;
    while (m_queue.pop(action)) action.run(action.counter);
  }

 private:
  boost::lockfree::queue<Action> m_queue{1 << 20};
};

void Count(long* counter) { ++*counter; }

struct OursSide {
  ActionList queue;
  void Add(long* counter) {
    queue.Add([counter] { Count(counter); });
  }
  void Update() { queue.Update(); }
};

struct PeerSide {
  LockFreeQueue queue;
  void Add(long* counter) { queue.Add(&Count, counter); }
  void Update() { queue.Update(); }
};

// Runs one round; the number of actions run.
template <class Side>
long Round() {
  Side side;
  long ran = 0;
  std::atomic<int> finished{0};
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p) {
    producers.emplace_back([&] {
      for (long i = 0; i < kPerProducer; ++i) side.Add(&ran);
      finished.fetch_add(1, std::memory_order_release);
    });
  }
  while (finished.load(std::memory_order_acquire) < kProducers) side.Update();
  for (auto& producer : producers) producer.join();
  side.Update();
  return ran;
}

template <class Side>
void Drive(benchmark::State& state) {
  for (auto _ : state)
    if (Round<Side>() != kActions) state.SkipWithError("actions were lost or run twice");
  state.SetItemsProcessed(state.iterations() * kActions);
}

void BM_ActionList(benchmark::State& state) { Drive<OursSide>(state); }
BENCHMARK(BM_ActionList)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

void BM_LockFree(benchmark::State& state) { Drive<PeerSide>(state); }
BENCHMARK(BM_LockFree)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  if (Round<OursSide>() != kActions || Round<PeerSide>() != kActions) {
    std::fprintf(stderr, "actionlist_vs_lockfree: a side did not run every action exactly once\n");
    return 1;
  }
  return bench::RunWithRatio(argc, argv, "actionlist_vs_lockfree", "BM_ActionList/repeats:5/real_time",
                             "BM_LockFree/repeats:5/real_time", bench::RatioOf::Throughput);
}
