// Ours: TimeTaskManager::Update over 10,000 repeating tasks on frame time, with intervals of one to four
// frames, while every frame 500 tasks (5%) are removed and as many added before the update, so the
// figure covers the buffered joins and removals as well as the stepping. Peer: a
// std::priority_queue of (due, task) doing the same work: a removal marks the task (a heap cannot
// take out an entry in the middle; the mark is dropped when the entry comes up), an addition pushes,
// the step pops every due entry, calls its callback (the same std::function kind as ours, with an
// argument) and pushes it back one interval later, as often as a long step covers. Fair: the same
// tasks, intervals, removal order (fixed seed) and calls, one thread. A frame is 1/64 s and every
// interval a multiple of it, so float steps add up exactly and both sides make the same calls in
// every frame, which is checked first over 200 frames. Goal: at most 1.5x the peer's time.
#include <any>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <queue>
#include <random>
#include <vector>

#include "engine/core/Player.h"
#include "framework/core/TimeTask.h"
#include "support/Ratio.h"
#include "support/TempDataFolder.h"

namespace {

constexpr int kTasks = 10000;
constexpr int kChurn = kTasks / 20;
constexpr float kFrame = 1.0f / 64.0f;

long g_calls = 0;

int IntervalFrames(int i) { return 1 + i % 4; }

class Ours {
 public:
  Ours() {
    // Frame-time tasks step by the last frame's time, so one frame fixes it for every Update below.
    m_player.RunFrame(kFrame);
    m_live.reserve(kTasks);
    for (int i = 0; i < kTasks; ++i) m_live.push_back(Add(i));
    m_manager.Update();
  }
  void Frame() {
    for (int i = 0; i < kChurn; ++i) {
      auto& slot = m_live[m_pick(m_random)];
      m_manager.RemoveTask(slot);
      slot = Add(m_next++);
    }
    m_manager.Update();
  }

 private:
  std::shared_ptr<TimeTask> Add(int i) {
    return m_manager.AddTask([](std::any) { ++g_calls; }, 0.0f, kFrame * static_cast<float>(IntervalFrames(i)),
                             std::any{}, false);
  }

  bench::TempDataFolder m_data;
  engine::Player m_player{m_data.PlayerOptions()};
  TimeTaskManager m_manager;
  std::vector<std::shared_ptr<TimeTask>> m_live;
  std::mt19937 m_random{42};
  std::uniform_int_distribution<int> m_pick{0, kTasks - 1};
  int m_next = kTasks;
};

class Heap {
 public:
  Heap() {
    m_live.reserve(kTasks);
    for (int i = 0; i < kTasks; ++i) m_live.push_back(Add(i));
    Step();
  }
  void Frame() {
    for (int i = 0; i < kChurn; ++i) {
      auto& slot = m_live[m_pick(m_random)];
      m_tasks[slot].removed = true;
      slot = Add(m_next++);
    }
    Step();
  }

 private:
  struct Task {
    std::function<void(std::any)> callback;
    std::int64_t interval;
    bool removed = false;
  };
  struct Due {
    std::int64_t at;
    std::uint32_t task;
    bool operator>(const Due& other) const { return at > other.at; }
  };

  std::uint32_t Add(int i) {
    m_tasks.push_back(Task{[](std::any) { ++g_calls; }, IntervalFrames(i)});
    const auto id = static_cast<std::uint32_t>(m_tasks.size() - 1);
    m_queue.push(Due{m_now + m_tasks[id].interval, id});
    return id;
  }
  void Step() {
    ++m_now;
    while (!m_queue.empty() && m_queue.top().at <= m_now) {
      const Due due = m_queue.top();
      m_queue.pop();
      Task& task = m_tasks[due.task];
      if (task.removed) continue;
      task.callback(std::any{});
      m_queue.push(Due{due.at + task.interval, due.task});
    }
  }

  std::vector<Task> m_tasks;
  std::priority_queue<Due, std::vector<Due>, std::greater<Due>> m_queue;
  std::vector<std::uint32_t> m_live;
  std::int64_t m_now = 0;
  std::mt19937 m_random{42};
  std::uniform_int_distribution<int> m_pick{0, kTasks - 1};
  int m_next = kTasks;
};

template <class Side>
void Drive(benchmark::State& state) {
  Side side;
  for (auto _ : state) side.Frame();
  benchmark::DoNotOptimize(g_calls);
}

void BM_TimeTaskUpdate(benchmark::State& state) { Drive<Ours>(state); }
BENCHMARK(BM_TimeTaskUpdate)->Repetitions(7)->Unit(benchmark::kMicrosecond);

void BM_PriorityQueue(benchmark::State& state) { Drive<Heap>(state); }
BENCHMARK(BM_PriorityQueue)->Repetitions(7)->Unit(benchmark::kMicrosecond);

// The calls each side makes in each of `frames` frames.
template <class Side>
std::vector<long> CallsPerFrame(int frames) {
  Side side;
  std::vector<long> calls;
  for (int f = 0; f < frames; ++f) {
    const long before = g_calls;
    side.Frame();
    calls.push_back(g_calls - before);
  }
  return calls;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<long> ours = CallsPerFrame<Ours>(200), peer = CallsPerFrame<Heap>(200);
  for (std::size_t f = 0; f < ours.size(); ++f) {
    if (ours[f] != peer[f]) {
      std::fprintf(stderr, "timers_vs_heap: frame %zu makes %ld calls, the peer %ld\n", f, ours[f], peer[f]);
      return 1;
    }
  }
  return bench::RunWithRatio(argc, argv, "timers_vs_heap", "BM_TimeTaskUpdate/repeats:7", "BM_PriorityQueue/repeats:7");
}
