// A frame of 10,000 routines that each wait for the next frame, against a frame of 10,000 behaviours'
// Update, in the same player. Goal: the routines cost at most 3x the Update calls.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "support/Ratio.h"
#include "support/TempDataFolder.h"

namespace {

constexpr int kCount = 10000;
long g_ticks = 0;

class Ticker : public engine::Behaviour {
  ENGINE_COMPONENT(Ticker)
 protected:
  void Update() override { ++g_ticks; }
};

class RoutineHost : public engine::Behaviour {
  ENGINE_COMPONENT(RoutineHost)
 public:
  static engine::Routine Tick() {
    for (;;) {
      ++g_ticks;
      co_await engine::NextFrame{};
    }
  }
};

void BM_BehaviourUpdate(benchmark::State& state) {
  bench::TempDataFolder data;
  engine::Player player(data.PlayerOptions());
  for (int i = 0; i < kCount; ++i) engine::GameObject::Create("ticker")->AddComponent<Ticker>();
  player.RunFrame(0.016f);
  for (auto _ : state) player.RunFrame(0.016f);
  benchmark::DoNotOptimize(g_ticks);
}
BENCHMARK(BM_BehaviourUpdate)->Unit(benchmark::kMicrosecond);

void BM_RoutineNextFrame(benchmark::State& state) {
  bench::TempDataFolder data;
  engine::Player player(data.PlayerOptions());
  auto* host = engine::GameObject::Create("host")->AddComponent<RoutineHost>();
  for (int i = 0; i < kCount; ++i) host->StartCoroutine(RoutineHost::Tick());
  player.RunFrame(0.016f);
  for (auto _ : state) player.RunFrame(0.016f);
  benchmark::DoNotOptimize(g_ticks);
}
BENCHMARK(BM_RoutineNextFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatio(argc, argv, "routine_vs_callback", "BM_RoutineNextFrame", "BM_BehaviourUpdate");
}
