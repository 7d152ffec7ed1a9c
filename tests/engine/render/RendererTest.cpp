// [Renderer] shared materials and per-renderer instances; [Camera] the main camera.
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "support/PlayerFixture.h"

namespace {

using engine::Material;

class RendererTest : public test::PlayerFixture {};

TEST_F(RendererTest, InstancesAreCopiesMadeOnFirstAccessAndLeaveTheSharedAssetAlone) {
  auto shared = std::make_shared<Material>("Hero", "Diffuse");
  shared->SetRenderQueue(2000);
  shared->SetFloat("_Alpha", 0.5f);
  auto* renderer = engine::GameObject::Create("Model")->AddComponent<engine::MeshRenderer>();
  // The second slot is null on purpose: making instances has to keep the list's length and leave
  // an empty slot empty.
  renderer->SetSharedMaterials({shared, nullptr});
  EXPECT_FALSE(renderer->hasMaterialInstances());

  const auto& own = renderer->materials();
  ASSERT_EQ(own.size(), 2u);
  // A fatal check, as every value read through own[0] below would otherwise come from the shared
  // asset itself.
  ASSERT_NE(own[0], shared);
  EXPECT_EQ(own[1], nullptr);
  EXPECT_EQ(own[0]->name(), "Hero (Instance)");
  EXPECT_FLOAT_EQ(own[0]->GetFloat("_Alpha"), 0.5f);
  EXPECT_EQ(own[0]->shaderName(), "Diffuse");
  // The instance starts with the asset's values and then goes its own way: 3101 here, still 2000
  // in the asset.
  own[0]->SetRenderQueue(3101);
  EXPECT_EQ(shared->renderQueue(), 2000);
  // The same instances on every later access, and the shared view now shows them too.
  EXPECT_EQ(renderer->material(), own[0]);
  // After the first access this no longer returns the asset, so code that needs it must keep its
  // own pointer, as the test does with `shared`.
  EXPECT_EQ(renderer->sharedMaterial(), own[0]);

  // New shared materials drop the instances.
  renderer->SetSharedMaterial(shared);
  EXPECT_FALSE(renderer->hasMaterialInstances());
  EXPECT_EQ(renderer->sharedMaterial(), shared);
}

TEST_F(RendererTest, MainCameraIsTheFirstEnabledOneTaggedMainCamera) {
  auto* ui = engine::GameObject::Create("UI")->AddComponent<engine::Camera>();
  // An enabled camera without the tag does not count as the main one.
  EXPECT_EQ(engine::Camera::main(), nullptr);
  engine::GameObject* worldObject = engine::GameObject::Create("World");
  worldObject->SetTag("MainCamera");
  auto* world = worldObject->AddComponent<engine::Camera>();
  EXPECT_EQ(engine::Camera::main(), world);
  EXPECT_EQ(engine::Camera::allCameras().size(), 2u);
  // Deactivating the object takes its camera out of allCameras() as well, which leaves the
  // untagged one in front.
  worldObject->SetActive(false);
  EXPECT_EQ(engine::Camera::main(), nullptr);
  EXPECT_EQ(engine::Camera::allCameras().front(), ui);
}

}  // namespace
