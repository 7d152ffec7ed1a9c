// Four producer threads each queue 1,000,000 plain actions while the main thread drains, through
// ActionList and through a bare mutex-guarded vector with swap-drain. Goal: ActionList keeps at least
// half of the bare queue's throughput.
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "framework/core/ActionList.h"
#include "support/Ratio.h"

namespace {

constexpr int kProducers = 4;
constexpr long kPerProducer = 1000000;

class BareQueue {
 public:
  void Add(std::function<void()> action) {
    std::lock_guard lock(m_lock);
    m_actions.push_back(std::move(action));
  }
  void Update() {
    std::vector<std::function<void()>> batch;
    {
      // The lock covers only the swap, so producers do not wait while a batch runs, and an action
      // could itself call Add without deadlocking.
      std::lock_guard lock(m_lock);
      batch.swap(m_actions);
    }
    for (auto& action : batch) action();
  }

 private:
  std::mutex m_lock;
  std::vector<std::function<void()>> m_actions;
};

template <class Queue>
void Drive(benchmark::State& state) {
  for (auto _ : state) {
    Queue queue;
    // A plain long is enough because the lambdas that raise it run inside Update, which only this
    // thread calls.
    long ran = 0;
    std::atomic<int> finished{0};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
      producers.emplace_back([&] {
        for (long i = 0; i < kPerProducer; ++i) queue.Add([&ran] { ++ran; });
        // Counted after the thread's last Add, so once the acquire load below sees 4, every action
        // has been queued.
        finished.fetch_add(1, std::memory_order_release);
      });
    }
    while (finished.load(std::memory_order_acquire) < kProducers) queue.Update();
    for (auto& producer : producers) producer.join();
    // Actions may arrive after the loop's last Update took its batch but before the count reached
    // 4; this drain runs them, bringing ran to 4 * 1,000,000 = 4,000,000.
    queue.Update();
    if (ran != kProducers * kPerProducer) state.SkipWithError("actions were lost");
  }
  state.SetItemsProcessed(state.iterations() * kProducers * kPerProducer);
}

void BM_ActionList(benchmark::State& state) { Drive<ActionList>(state); }
BENCHMARK(BM_ActionList)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

void BM_MutexVector(benchmark::State& state) { Drive<BareQueue>(state); }
BENCHMARK(BM_MutexVector)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  // The names must match the registrations above: Repetitions(5) adds /repeats:5 and UseRealTime
  // adds /real_time.
  return bench::RunWithRatio(argc, argv, "actionlist_vs_mutex_vector", "BM_ActionList/repeats:5/real_time",
                             "BM_MutexVector/repeats:5/real_time", bench::RatioOf::Throughput);
}
