// Ours: one warmed-up frame of a Player with one camera over 2,000 mesh renderers (half in its view,
// half behind it) and one water plane with a MirrorReflection of 256 pixels in view, the reflection
// render included: the walk of every renderer for the camera, the mirror's reflection camera set up
// and rendered (its own walk and the clearing of its texture), the texture and matrix handed to the
// material. Peer: BM_PlainFrame, the same frame of the same scene with the mirror component disabled,
// in the same run. Checked first: with the mirror, its reflection camera renders once a frame; without,
// never. Goal: at most 2.5x the peer's time.
#include <memory>
#include <string>

#include "engine/content/Assets.h"
#include "engine/content/Mesh.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "framework/presentation/MirrorReflection.h"
#include "support/Ratio.h"
#include "support/TempDataFolder.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr int kRenderers = 2000;

struct Scene {
  engine::Camera* camera = nullptr;
  MirrorReflection* mirror = nullptr;

  Scene() {
    GameObject* eye = GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->transform()->SetPosition(Vector3(0, 4, -10));
    eye->transform()->SetRotation(engine::Quaternion::Euler(20, 0, 0));
    camera = eye->AddComponent<engine::Camera>();
    auto box = std::make_shared<engine::Mesh>("box");
    box->bounds = engine::Bounds(Vector3::zero, Vector3(1, 1, 1));
    auto material = std::make_shared<engine::Material>("stone", "Diffuse");
    for (int i = 0; i < kRenderers; ++i) {
      GameObject* object = GameObject::Create("Box" + std::to_string(i));
      // Even ones in front of the camera, odd ones behind it.
      const float x = static_cast<float>(i % 20) - 10.0f;
      const float z = i % 2 == 0 ? 5.0f + static_cast<float>(i % 15) : -30.0f - static_cast<float>(i % 15);
      object->transform()->SetPosition(Vector3(x, 1.0f, z));
      object->AddComponent<engine::MeshFilter>()->sharedMesh = box;
      object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    }
    GameObject* water = GameObject::Create("Water");
    auto plane = std::make_shared<engine::Mesh>("plane");
    plane->bounds = engine::Bounds(Vector3::zero, Vector3(20, 0, 20));
    water->AddComponent<engine::MeshFilter>()->sharedMesh = plane;
    water->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
        std::make_shared<engine::Material>("water", "Mirror"));
    mirror = water->AddComponent<MirrorReflection>();
  }
};

void Frame(engine::Player& player) { player.RunFrame(0.016f); }

void RunScene(benchmark::State& state, bool mirrored) {
  bench::TempDataFolder data;
  engine::Player player(data.PlayerOptions());
  Scene scene;
  scene.mirror->SetEnabled(mirrored);
  Frame(player);
  engine::Camera* reflection = mirrored ? scene.mirror->ReflectionCameraFor(*scene.camera) : nullptr;
  const int before = reflection ? reflection->renderCount() : 0;
  Frame(player);
  if (mirrored && (!reflection || reflection->renderCount() != before + 1))
    state.SkipWithError("the reflection did not render once a frame");
  if (!mirrored && scene.mirror->ReflectionCameraFor(*scene.camera))
    state.SkipWithError("a disabled mirror made a reflection camera");
  for (auto _ : state) Frame(player);
}

void BM_MirrorFrame(benchmark::State& state) { RunScene(state, true); }
BENCHMARK(BM_MirrorFrame)->Unit(benchmark::kMicrosecond)->Repetitions(7);

void BM_PlainFrame(benchmark::State& state) { RunScene(state, false); }
BENCHMARK(BM_PlainFrame)->Unit(benchmark::kMicrosecond)->Repetitions(7);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatio(argc, argv, "mirror_frame_vs_plain", "BM_MirrorFrame/repeats:7",
                             "BM_PlainFrame/repeats:7");
}
