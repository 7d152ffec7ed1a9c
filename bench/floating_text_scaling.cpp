// Floating combat text on the virtual clock at frames of 1/60 s of real time: before each frame one text
// is added (the placements in turn; texts, so nothing merges), with the stay chosen so that N entries
// live at once (each lives its stay plus the 3 s of the default curves): 200 and 400. After the list has
// settled, 1,000 frames are timed, the adds outside the timing: its own peer, the per-frame cost at 2N
// against the cost at N. A run in which the live entries do not hold at N, or new labels are still
// being made (they must be recycled), fails. Goal: 400 entries cost at most 2.3x 200.
#include <chrono>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "framework/ui/FloatingText.h"
#include "support/Ratio.h"
#include "support/TempDataFolder.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kPlacements = 11;

void BM_FloatingText(benchmark::State& state) {
  const int live = static_cast<int>(state.range(0));
  bench::TempDataFolder data;
  engine::Player player(data.PlayerOptions());
  auto* text = engine::GameObject::Create("Head")->AddComponent<FloatingText>();
  player.RunFrame(kFrame);
  // An entry goes at the first frame more than its stay + 3 s after its add: after each frame the last
  // `live` adds are alive.
  const float stay = static_cast<float>(live) * kFrame - 3.0f + 0.5f * kFrame;
  int placement = 0;
  const auto add = [&] {
    text->_Add(std::string("Hit"), engine::Color::white, stay, static_cast<ShowHUDType>(placement), 30);
    placement = (placement + 1) % kPlacements;
  };
  for (int frame = 0; frame < live + 120; ++frame) {
    add();
    player.RunFrame(kFrame);
  }
  for (auto _ : state) {
    const int made = text->counter;
    if (static_cast<int>(text->mList.size()) != live) {
      state.SkipWithError(
          ("live entries " + std::to_string(text->mList.size()) + ", not " + std::to_string(live)).c_str());
      break;
    }
    std::chrono::duration<double> spent{0.0};
    for (int frame = 0; frame < 1000; ++frame) {
      add();
      const auto start = std::chrono::steady_clock::now();
      player.RunFrame(kFrame);
      spent += std::chrono::steady_clock::now() - start;
    }
    state.SetIterationTime(spent.count());
    if (text->counter != made || static_cast<int>(text->mList.size()) != live) {
      state.SkipWithError("labels were made while the list was settled, or the live count moved");
      break;
    }
  }
}
BENCHMARK(BM_FloatingText)
    ->Arg(200)
    ->Arg(400)
    ->UseManualTime()
    ->Repetitions(5)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatio(argc, argv, "floating_text_scaling",
                             "BM_FloatingText/400/iterations:1/repeats:5/manual_time",
                             "BM_FloatingText/200/iterations:1/repeats:5/manual_time");
}
