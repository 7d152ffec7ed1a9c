// n effects of one small template played (untimed), then forgotten one by one with
// EffectManager.Destroy in shuffled order (timed), at n = 10,000 and n = 20,000. The figure is its own
// peer: the 20,000 round against the 10,000 one, each checked first to register every effect and to
// leave the registry empty. Goal: at most 2.5x.
#include <algorithm>
#include <random>
#include <vector>

#include "framework/presentation/EffectManager.h"
#include "support/EffectContent.h"
#include "support/Ratio.h"

namespace {

constexpr const char* kName = "effects/dot";

std::vector<ParticleSystemBase*> PlayAll(int n) {
  std::vector<ParticleSystemBase*> effects;
  effects.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) effects.push_back(EffectManager::Instance().Play<ParticleSystemBase>(kName, 1.0f));
  return effects;
}

// Back to the pool, untimed, for the next round to reuse.
void FreeAll(const std::vector<ParticleSystemBase*>& effects) {
  for (ParticleSystemBase* effect : effects) effect->Remove();
}

void BM_RegistryDestroy(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  static bench::EffectContent content("bench-registry", {{kName, R"({"name": "Dot"})"}});
  std::mt19937 random(7);
  {
    const std::vector<ParticleSystemBase*> effects = PlayAll(n);
    const bool all = ParticleSystemManager::Instance().Count() == static_cast<size_t>(n);
    for (ParticleSystemBase* effect : effects) EffectManager::Instance().Destroy(effect);
    if (!all || ParticleSystemManager::Instance().Count() != 0) {
      state.SkipWithError("the registry did not hold every effect and let go of every one");
      return;
    }
    FreeAll(effects);
  }
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<ParticleSystemBase*> effects = PlayAll(n);
    std::shuffle(effects.begin(), effects.end(), random);
    state.ResumeTiming();
    for (ParticleSystemBase* effect : effects) EffectManager::Instance().Destroy(effect);
    state.PauseTiming();
    FreeAll(effects);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RegistryDestroy)->Arg(10000)->Arg(20000)->Repetitions(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatio(argc, argv, "effect_registry_scaling", "BM_RegistryDestroy/20000/repeats:5",
                             "BM_RegistryDestroy/10000/repeats:5");
}
