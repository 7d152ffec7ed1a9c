// TimeTaskManager::Update over 10,000 and 20,000 tasks with 5% of them removed and as many added every
// frame, so the figure covers the buffered joins and removals as well as the stepping. Goal: the step
// at 20,000 costs at most 2.5x the step at 10,000.
#include <any>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Player.h"
#include "framework/core/TimeTask.h"
#include "support/Ratio.h"
#include "support/TempDataFolder.h"

namespace {

long g_calls = 0;

std::shared_ptr<TimeTask> AddTicker(TimeTaskManager& manager, int i) {
  // Intervals of one to four frames, so that every frame pays out calls for part of the tasks.
  const float interval = 0.016f * static_cast<float>(1 + i % 4);
  return manager.AddTask([](std::any) { ++g_calls; }, 0.0f, interval, std::any{}, false);
}

void BM_TimeTaskUpdate(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const int churn = count / 20;
  bench::TempDataFolder data;
  engine::Player player(data.PlayerOptions());
  // Frame-time tasks step by the last frame's time, so one frame fixes it for every Update below.
  player.RunFrame(0.016f);
  TimeTaskManager manager;
  std::vector<std::shared_ptr<TimeTask>> live;
  live.reserve(count);
  for (int i = 0; i < count; ++i) live.push_back(AddTicker(manager, i));
  manager.Update();
  std::mt19937 random(42);
  std::uniform_int_distribution<int> pick(0, count - 1);
  int next = count;
  for (auto _ : state) {
    for (int i = 0; i < churn; ++i) {
      auto& slot = live[pick(random)];
      manager.RemoveTask(slot);
      slot = AddTicker(manager, next++);
    }
    manager.Update();
  }
  benchmark::DoNotOptimize(g_calls);
}
BENCHMARK(BM_TimeTaskUpdate)->Arg(10000)->Arg(20000)->Repetitions(5)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatio(argc, argv, "timers_scaling", "BM_TimeTaskUpdate/20000/repeats:5",
                             "BM_TimeTaskUpdate/10000/repeats:5");
}
