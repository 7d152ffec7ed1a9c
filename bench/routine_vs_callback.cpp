// Ours: a frame of 10,000 routines that each count a tick and wait for the next frame (co_await
// NextFrame), run by the Player's routine pass. Peer: a frame of 10,000 behaviours whose Update counts
// the same tick, run by the Player's Update pass. Fair: the same Player, the same frame around it, one
// thread, one tick of work per item; only the dispatch differs, which is what is measured. Before
// timing, each side's frame is checked to count exactly 10,000 ticks. Nine repetitions, medians.
// Goal: the routines cost at most 2x the Update calls.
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

// One frame must count each item once, or the two sides do not do the same work.
bool OneTickEach(engine::Player& player) {
  const long before = g_ticks;
  player.RunFrame(0.016f);
  return g_ticks - before == kCount;
}

void BM_BehaviourUpdate(benchmark::State& state) {
  bench::TempDataFolder data;
  engine::Player player(data.PlayerOptions());
  for (int i = 0; i < kCount; ++i) engine::GameObject::Create("ticker")->AddComponent<Ticker>();
  player.RunFrame(0.016f);
  if (!OneTickEach(player)) state.SkipWithError("a frame did not update every behaviour once");
  for (auto _ : state) player.RunFrame(0.016f);
  benchmark::DoNotOptimize(g_ticks);
}
BENCHMARK(BM_BehaviourUpdate)->Unit(benchmark::kMicrosecond)->Repetitions(9);

void BM_RoutineNextFrame(benchmark::State& state) {
  bench::TempDataFolder data;
  engine::Player player(data.PlayerOptions());
  auto* host = engine::GameObject::Create("host")->AddComponent<RoutineHost>();
  for (int i = 0; i < kCount; ++i) host->StartCoroutine(RoutineHost::Tick());
  player.RunFrame(0.016f);
  if (!OneTickEach(player)) state.SkipWithError("a frame did not resume every routine once");
  for (auto _ : state) player.RunFrame(0.016f);
  benchmark::DoNotOptimize(g_ticks);
}
BENCHMARK(BM_RoutineNextFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatio(argc, argv, "routine_vs_callback", "BM_RoutineNextFrame/repeats:9",
                             "BM_BehaviourUpdate/repeats:9");
}
