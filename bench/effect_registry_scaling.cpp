// n effects of one small template played (untimed), then forgotten one by one with
// EffectManager.Destroy in shuffled order (timed), at n = 10,000 and n = 20,000. The figure is its own
// peer: the 20,000 round against the 10,000 one, each checked first to register every effect and to
// leave the registry empty. Goal: at most 2.5x.
#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "framework/presentation/EffectManager.h"
#include "support/EffectContent.h"
#include "support/Ratio.h"

namespace {

constexpr const char* kName = "effects/dot";

// Made by the first round, ended by main before the process's statics go.
std::unique_ptr<bench::EffectContent> g_content;

// Plays n, then runs the frame in which they start (and get their template): a unit destroyed before its
// start would cost the engine a search of its pending starts.
std::vector<ParticleSystemBase*> PlayAll(engine::Player& player, int n) {
  std::vector<ParticleSystemBase*> effects;
  effects.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) effects.push_back(EffectManager::Instance().Play<ParticleSystemBase>(kName, 1.0f));
  player.RunFrame(0.001f);
  return effects;
}

// Gone, untimed, before the next round plays new ones: freeing them into one pool would cost the
// pool's own bookkeeping, which is not what is measured here.
void DestroyAll(const std::vector<ParticleSystemBase*>& effects) {
  for (ParticleSystemBase* effect : effects) engine::Object::DestroyImmediate(effect->gameObject());
}

void BM_RegistryDestroy(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  if (!g_content)
    g_content = std::make_unique<bench::EffectContent>(
        "bench-registry", std::map<std::string, std::string>{{kName, R"({"name": "Dot"})"}});
  bench::EffectContent& content = *g_content;
  std::mt19937 random(7);
  {
    const std::vector<ParticleSystemBase*> effects = PlayAll(content.player(), n);
    const bool all = ParticleSystemManager::Instance().Count() == static_cast<size_t>(n);
    for (ParticleSystemBase* effect : effects) EffectManager::Instance().Destroy(effect);
    if (!all || ParticleSystemManager::Instance().Count() != 0) {
      state.SkipWithError("the registry did not hold every effect and let go of every one");
      return;
    }
    DestroyAll(effects);
  }
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<ParticleSystemBase*> effects = PlayAll(content.player(), n);
    std::shuffle(effects.begin(), effects.end(), random);
    state.ResumeTiming();
    for (ParticleSystemBase* effect : effects) EffectManager::Instance().Destroy(effect);
    state.PauseTiming();
    DestroyAll(effects);
    state.ResumeTiming();
  }
}
// A fixed count of rounds: the untimed plays dwarf the timed part, so letting the library pick the count
// would spend minutes outside the timing.
BENCHMARK(BM_RegistryDestroy)->Arg(10000)->Arg(20000)->Iterations(20)->Repetitions(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const int status =
      bench::RunWithRatio(argc, argv, "effect_registry_scaling", "BM_RegistryDestroy/20000/iterations:20/repeats:5",
                          "BM_RegistryDestroy/10000/iterations:20/repeats:5");
  g_content.reset();
  return status;
}
