// 1,000 play/remove cycles of one pooled effect (4 particle systems, 2 animators, 2 trails), played as
// ParticleSystemBase and as EffectGroup1 bound to a live object, against its peer: instantiating the
// same loaded template and destroying it with DestroyImmediate, 1,000 times. The template is loaded and
// the pool's unit made before anything is timed, and no frame runs inside the timing; each form is
// checked first to reuse its one unit and to leave the registry empty, the peer to make the whole tree.
// Goal: each form at most 0.5x the peer; the ratio printed is the worse of the two.
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "framework/presentation/EffectGroup.h"
#include "framework/presentation/EffectManager.h"
#include "framework/resources/ResourceManager.h"
#include "support/EffectContent.h"
#include "support/Ratio.h"

namespace {

constexpr int kCycles = 1000;
constexpr const char* kName = "effects/burst";

constexpr const char* kBurst = R"({"name": "Burst",
  "components": [{"type": "ParticleSystem"}, {"type": "Animator", "fields": {"states": ["Go"], "lengths": [1]}},
                 {"type": "TrailRenderer"}],
  "children": [
    {"name": "A", "components": [{"type": "ParticleSystem"}, {"type": "TrailRenderer"}]},
    {"name": "B", "components": [{"type": "ParticleSystem"}, {"type": "Animator", "fields": {"states": ["Go"], "lengths": [1]}}],
     "children": [{"name": "C", "components": [{"type": "ParticleSystem"}]}]}]})";

// Made by the first benchmark, shared by all, and ended by main before the process's statics go.
std::unique_ptr<bench::EffectContent> g_content;

bench::EffectContent& Content() {
  if (!g_content)
    g_content =
        std::make_unique<bench::EffectContent>("bench-effects", std::map<std::string, std::string>{{kName, kBurst}});
  return *g_content;
}

bool WholeTree(const engine::GameObject& go) {
  return go.GetComponentsInChildren<engine::ParticleSystem>(true).size() == 4 &&
         go.GetComponentsInChildren<engine::Animator>(true).size() == 2 &&
         go.GetComponentsInChildren<engine::TrailRenderer>(true).size() == 2;
}

// One cycle of the effect; `holder` binds an EffectGroup1 to it.
template <class T>
ParticleSystemBase* Cycle(engine::GameObject* holder) {
  T* effect = EffectManager::Instance().Play<T>(kName, 1.0f);
  if constexpr (std::is_same_v<T, EffectGroup1>) effect->Action(holder, true);
  EffectManager::Instance().Remove(effect);
  return effect;
}

template <class T>
void BM_EffectChurn(benchmark::State& state) {
  bench::EffectContent& content = Content();
  engine::GameObject* holder = engine::GameObject::Create("Holder");
  // The pool's unit, with its template arrived.
  T* unit = EffectManager::Instance().Play<T>(kName, 1.0f);
  content.player().RunFrame(0.02f);
  EffectManager::Instance().Remove(unit);
  if (!unit->arrived() || !WholeTree(*unit->gameObject())) {
    state.SkipWithError("the unit did not get its template");
    return;
  }
  for (int i = 0; i < 3; ++i)
    if (Cycle<T>(holder) != unit || ParticleSystemManager::Instance().Count() != 0) {
      state.SkipWithError("a cycle did not reuse the pooled unit and leave the registry empty");
      return;
    }
  for (auto _ : state)
    for (int i = 0; i < kCycles; ++i) benchmark::DoNotOptimize(Cycle<T>(holder));
}
BENCHMARK(BM_EffectChurn<ParticleSystemBase>)->Name("BM_EffectChurn/ParticleSystemBase")->Repetitions(5);
BENCHMARK(BM_EffectChurn<EffectGroup1>)->Name("BM_EffectChurn/EffectGroup1")->Repetitions(5);

void BM_InstantiateAndDestroy(benchmark::State& state) {
  Content();
  engine::Transform* parent = engine::GameObject::Create("Parent")->transform();
  engine::GameObject* made = nullptr;
  const auto keep = [&made](engine::GameObject* go) { made = go; };
  ResourceManager::CreateGameObject(kName, parent, keep);
  if (!made || !WholeTree(*made)) {
    state.SkipWithError("the loaded template did not instantiate whole at once");
    return;
  }
  engine::Object::DestroyImmediate(made);
  for (auto _ : state)
    for (int i = 0; i < kCycles; ++i) {
      ResourceManager::CreateGameObject(kName, parent, keep);
      engine::Object::DestroyImmediate(made);
    }
}
BENCHMARK(BM_InstantiateAndDestroy)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  const int status =
      bench::RunWithWorstRatio(argc, argv, "effect_churn_vs_instantiate",
                               {"BM_EffectChurn/ParticleSystemBase/repeats:5", "BM_EffectChurn/EffectGroup1/repeats:5"},
                               "BM_InstantiateAndDestroy/repeats:5");
  g_content.reset();
  return status;
}
