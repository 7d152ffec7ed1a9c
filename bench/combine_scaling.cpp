// A full rebuild of a combined skinned mesh group (atlases, clear, every object added, apply, and the
// combined renderer settings the controller runs after it) of 64 meshes of 500 vertices over 8
// materials, against the same of 32 meshes. The figure is its own peer: each size is checked first to
// hold every object's vertices and triangles. Goal: at most 2.2x.
#include <string>

#include "engine/builtin/EngineContent.h"
#include "engine/core/Player.h"
#include "framework/presentation/SkinnedMeshController.h"
#include "support/Ratio.h"
#include "support/SkinnedModels.h"
#include "support/TempDataFolder.h"

namespace {

constexpr int kVertices = 500;

void BM_FullRebuild(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  bench::TempDataFolder data;
  engine::Player player(data.PlayerOptions());
  engine::InstallBuiltinContent(player);
  const auto materials = bench::SkinMaterials(8);
  engine::GameObject* holder = engine::GameObject::Create("Monstermeshcombiner");
  auto* combined = holder->AddComponent<engine::CombinedMesh>();
  auto* atlas =
      engine::GameObject::Create("Monstertexturecombiner", holder->transform())->AddComponent<engine::AtlasBuilder>();
  combined->onChanged = &SkinnedMeshController::SkinnedMeshController::SetUpCombinedRenderer;
  for (int i = 0; i < count; ++i)
    atlas->GetObjectsToCombine().emplace_back(bench::SkinnedModel("Monster", kVertices, materials[i % 8]));
  combined->textureBakeResults = atlas->textureBakeResults = std::make_shared<engine::AtlasResult>();

  bench::FullRebuild(*atlas, *combined);
  const size_t triangles = static_cast<size_t>(count) * (kVertices - 2) * 3;
  if (combined->mesh()->vertexCount() != count * kVertices || combined->mesh()->triangles.size() != triangles ||
      atlas->textureBakeResults->entries().size() != 8 || !combined->resultRenderer()->updateWhenOffscreen) {
    state.SkipWithError("the rebuild did not combine every object");
    return;
  }
  for (auto _ : state) bench::FullRebuild(*atlas, *combined);
}
BENCHMARK(BM_FullRebuild)->Arg(32)->Arg(64)->Repetitions(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatio(argc, argv, "combine_scaling", "BM_FullRebuild/64/repeats:5",
                             "BM_FullRebuild/32/repeats:5");
}
