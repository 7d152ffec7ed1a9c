// SkinnedMeshController::AddSkinMesh of one more mesh of 500 vertices, whose material the group's atlas
// holds, into a group of 64 such meshes over 8 materials (the group built again, untimed, before each
// iteration), against its peer: a full rebuild of the same group of 65 (atlases, clear, every object
// added, apply), in the same run. The combined renderer settings run inside both timings. Checked
// first to agree: both give a mesh of the same 65 objects, vertices and triangles. Goal: at most 0.25x.
#include <string>
#include <vector>

#include "engine/builtin/EngineContent.h"
#include "engine/core/Player.h"
#include "framework/presentation/SkinnedMeshController.h"
#include "support/Ratio.h"
#include "support/SkinnedModels.h"
#include "support/TempDataFolder.h"

namespace {

using Controller = SkinnedMeshController::SkinnedMeshController;
constexpr int kVertices = 500;
constexpr int kType = 2;

struct Rig {
  bench::TempDataFolder data;
  engine::Player player{data.PlayerOptions()};
  std::vector<engine::GameObject*> models;
  engine::GameObject* extra = nullptr;

  Rig() {
    engine::InstallBuiltinContent(player);
    const auto materials = bench::SkinMaterials(8);
    for (int i = 0; i < 64; ++i) models.push_back(bench::SkinnedModel("Monster", kVertices, materials[i % 8]));
    extra = bench::SkinnedModel("Monster", kVertices, materials[3]);
    for (engine::GameObject* model : models) Controller::Instance().AddSkinMesh(kType, model);
  }
  ~Rig() { Controller::Instance().Destroy(); }
  const Controller::CombinedMeshGroup& Group() const {
    return Controller::Instance().m_CombinedMeshGroups.at(kType).at(0);
  }
};

bool Holds65(const engine::CombinedMesh& combined) {
  return combined.mesh()->vertexCount() == 65 * kVertices &&
         combined.mesh()->triangles.size() == static_cast<size_t>(65) * (kVertices - 2) * 3 &&
         combined.resultRenderer()->updateWhenOffscreen;
}

void BM_AddKnownMaterial(benchmark::State& state) {
  Rig rig;
  Controller::Instance().AddSkinMesh(kType, rig.extra);
  if (!Holds65(*rig.Group().meshCombiner)) {
    state.SkipWithError("the add did not give the group of 65");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    Controller::Instance().RemoveSkinMesh(kType, rig.extra);
    state.ResumeTiming();
    Controller::Instance().AddSkinMesh(kType, rig.extra);
  }
}
BENCHMARK(BM_AddKnownMaterial)->Repetitions(5)->Unit(benchmark::kMillisecond);

void BM_RebuildOf65(benchmark::State& state) {
  Rig rig;
  Controller::Instance().AddSkinMesh(kType, rig.extra);
  const auto group = rig.Group();
  bench::FullRebuild(*group.textureCombiner, *group.meshCombiner);
  if (!Holds65(*group.meshCombiner)) {
    state.SkipWithError("the rebuild did not give the group of 65");
    return;
  }
  for (auto _ : state) bench::FullRebuild(*group.textureCombiner, *group.meshCombiner);
}
BENCHMARK(BM_RebuildOf65)->Repetitions(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatio(argc, argv, "add_known_material_vs_rebuild", "BM_AddKnownMaterial/repeats:5",
                             "BM_RebuildOf65/repeats:5");
}
