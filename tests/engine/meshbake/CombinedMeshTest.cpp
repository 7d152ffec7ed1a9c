// [CombinedMesh] incremental applies, rebuilds, show/hide, the vertex limit, the changed hook and
// object bounds; [AtlasBuilder] the atlas layout.
#include "engine/meshbake/CombinedMesh.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/content/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "support/PlayerFixture.h"

namespace {

using engine::CombinedMesh;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::SkinnedMeshRenderer;

// A triangle fan of `vertices` vertices, every vertex on the part's bone 0 (and bone 1 when given).
std::shared_ptr<Mesh> FanMesh(int vertices, int bones) {
  auto mesh = std::make_shared<Mesh>("fan");
  for (int i = 0; i < vertices; ++i) {
    mesh->vertices.push_back(engine::Vector3(static_cast<float>(i), 0, 0));
    // The far corner of texture space makes the atlas mapping easy to predict: it must land on the
    // far corner of the material's rectangle.
    mesh->uv.push_back(engine::Vector2(1.0f, 1.0f));
    engine::BoneWeight weight;
    // With two bones the vertices alternate, so vertex 0 follows bone 0, vertex 1 follows bone 1
    // and vertex 2 follows bone 0 again.
    weight.boneIndex = {bones > 1 ? i % bones : 0, 0, 0, 0};
    weight.weight = {1, 0, 0, 0};
    mesh->boneWeights.push_back(weight);
  }
  // Four vertices give the triangles (0, 1, 2) and (0, 2, 3); fewer than three give none.
  for (int i = 1; i + 1 < vertices; ++i) mesh->triangles.insert(mesh->triangles.end(), {0, i, i + 1});
  mesh->bindposes.assign(static_cast<size_t>(bones), engine::Matrix4x4::identity);
  mesh->RecalculateBounds();
  return mesh;
}

// Puts an atlas builder and a combined mesh on one object and counts the calls of the changed
// hook. A test creates its models, calls Bake to hand the atlas to the combined mesh, and only
// then adds, deletes and applies.
class CombinedMeshTest : public test::PlayerFixture {
 protected:
  // Returns the parent, while the renderer sits on a child named "body". Tests pass the parent to
  // the combined mesh and reach the renderer through Source, so the renderer can be destroyed
  // without its object.
  GameObject* Model(const char* name, int vertices, std::shared_ptr<Material> material,
                    std::vector<engine::Transform*> bones) {
    GameObject* object = GameObject::Create(name);
    auto* renderer = GameObject::Create("body", object->transform())->AddComponent<SkinnedMeshRenderer>();
    // The bone count comes from the list itself, which keeps the vertex weights, the bind poses
    // and the renderer's bones in step.
    renderer->sharedMesh = FanMesh(vertices, static_cast<int>(bones.size()));
    renderer->SetSharedMaterial(std::move(material));
    for (engine::Transform* bone : bones) renderer->bones.emplace_back(bone);
    return object;
  }
  static SkinnedMeshRenderer* Source(GameObject* object) {
    return object->GetComponentInChildren<SkinnedMeshRenderer>(true);
  }

  void SetUp() override {
    PlayerFixture::SetUp();
    GameObject* holder = GameObject::Create("group");
    atlas = holder->AddComponent<engine::AtlasBuilder>();
    combined = holder->AddComponent<CombinedMesh>();
    // The lambda holds a plain pointer to the fixture, so the hook must not run after the fixture
    // is gone.
    combined->onChanged = [this](CombinedMesh&) { ++hooks; };
    red->SetTexture("_MainTex", std::make_shared<engine::Texture2D>(64, 64));
    blue->SetTexture("_MainTex", std::make_shared<engine::Texture2D>(32, 32));
    rootBone = GameObject::Create("root")->transform();
    handBone = GameObject::Create("hand")->transform();
  }

  void Bake(std::vector<GameObject*> objects) {
    std::vector<engine::Ref<GameObject>> refs(objects.begin(), objects.end());
    atlas->SetObjectsToCombine(refs);
    // A failed assertion returns from this helper only; the calling test carries on with the
    // failure recorded.
    ASSERT_TRUE(atlas->CreateAtlases());
    combined->textureBakeResults = atlas->textureBakeResults;
  }

  std::shared_ptr<Material> red = std::make_shared<Material>("red", "Skin");
  std::shared_ptr<Material> blue = std::make_shared<Material>("blue", "Skin");
  engine::AtlasBuilder* atlas = nullptr;
  CombinedMesh* combined = nullptr;
  engine::Transform* rootBone = nullptr;
  engine::Transform* handBone = nullptr;
  int hooks = 0;
};

TEST_F(CombinedMeshTest, AnApplyAppendsTheNewObjectsWithBonesMergedAndUVsInTheirRectangle) {
  GameObject* a = Model("a", 3, red, {rootBone});
  GameObject* b = Model("b", 4, blue, {rootBone, handBone});
  Bake({a, b});
  // The two objects go in through separate applies, so the second has to extend a mesh that is
  // already filled.
  ASSERT_TRUE(combined->AddDeleteGameObjects(std::vector{a}, {}, true));
  combined->Apply();
  ASSERT_TRUE(combined->AddDeleteGameObjects(std::vector{b}, {}, true));
  combined->Apply();

  const Mesh& mesh = *combined->mesh();
  EXPECT_EQ(mesh.vertexCount(), 7);
  // The fan of b is shifted by the 3 vertices of a: (0, 1, 2) and (0, 2, 3) become (3, 4, 5) and
  // (3, 5, 6).
  EXPECT_EQ(mesh.triangles, (std::vector<int>{0, 1, 2, 3, 4, 5, 3, 5, 6}));
  // Both models use the root bone, so their three bone references merge into two.
  ASSERT_EQ(combined->bones().size(), 2u);
  EXPECT_EQ(combined->bones()[0].Get(), rootBone);
  EXPECT_EQ(combined->bones()[1].Get(), handBone);
  // Vertex 4 is the second vertex of b, which follows the hand bone, now at merged index 1.
  EXPECT_EQ(mesh.boneWeights[4].boneIndex[0], 1);
  const engine::Rect blueRect = atlas->textureBakeResults->RectOf(blue.get());
  // Vertex 3 is the first of b, and its (1, 1) is mapped to the far corner of the blue rectangle.
  EXPECT_FLOAT_EQ(mesh.uv[3].x, blueRect.x + blueRect.width);
  EXPECT_FLOAT_EQ(mesh.uv[3].y, blueRect.y + blueRect.height);
  EXPECT_EQ(combined->resultRenderer()->sharedMesh, combined->mesh());
  EXPECT_EQ(combined->resultRenderer()->bones.size(), 2u);
  EXPECT_EQ(mesh.bounds.Max(), engine::Vector3(3, 0, 0)) << "an append grows the bounds by what it adds";
  // The source renderer is off while its object is part of the combined mesh, or the object would
  // be drawn twice.
  EXPECT_FALSE(Source(a)->enabled());
  EXPECT_EQ(hooks, 2);
}

TEST_F(CombinedMeshTest, DeletingRebuildsAsIfTheRestHadBeenAddedAlone) {
  GameObject* a = Model("a", 3, red, {rootBone});
  // The two models share no bone, so a slot left behind for a's bone would shift the indices in
  // b's weights and show up in the comparison below.
  GameObject* b = Model("b", 4, blue, {handBone});
  Bake({a, b});
  combined->AddDeleteGameObjects(std::vector{a, b}, {}, true);
  combined->Apply();
  ASSERT_TRUE(combined->AddDeleteGameObjects({}, std::vector{a}, true));
  combined->Apply();
  // These are copies on purpose: the mesh is cleared and refilled below, and references would
  // compare it with itself.
  const std::vector<engine::Vector3> vertices = combined->mesh()->vertices;
  const std::vector<int> triangles = combined->mesh()->triangles;
  const std::vector<engine::BoneWeight> weights = combined->mesh()->boneWeights;

  combined->ClearMesh();
  combined->AddDeleteGameObjects(std::vector{b}, {}, true);
  combined->Apply();
  EXPECT_EQ(vertices, combined->mesh()->vertices);
  EXPECT_EQ(triangles, combined->mesh()->triangles);
  EXPECT_EQ(weights, combined->mesh()->boneWeights);
  EXPECT_TRUE(Source(a)->enabled()) << "a deleted object draws itself again";
  EXPECT_FALSE(combined->CombinedMeshContains(a));
}

TEST_F(CombinedMeshTest, HiddenPartsKeepTheirVerticesButLoseTheirTriangles) {
  GameObject* a = Model("a", 3, red, {rootBone});
  GameObject* b = Model("b", 3, red, {rootBone});
  Bake({a, b});
  combined->AddDeleteGameObjects(std::vector{a, b}, {}, true);
  combined->Apply();
  const int hooksBefore = hooks;
  combined->ShowHideGameObjects({}, std::vector{a});
  combined->ApplyShowHide();
  EXPECT_EQ(combined->mesh()->vertexCount(), 6);
  // The triangle of b keeps the indices 3 to 5, because the hidden vertices of a still occupy 0 to
  // 2.
  EXPECT_EQ(combined->mesh()->triangles, (std::vector<int>{3, 4, 5}));
  combined->ShowHideGameObjects(std::vector{a}, {});
  combined->ApplyShowHide();
  EXPECT_EQ(combined->mesh()->triangles.size(), 6u);
  EXPECT_EQ(hooks, hooksBefore) << "showing and hiding adds and deletes nothing";
}

TEST_F(CombinedMeshTest, AddsAreTakenOnceAndAnOverflowChangesNothing) {
  // The sizes sit around the limit of 65535: a and c make exactly that, while a and b make 70000.
  GameObject* a = Model("a", 40000, red, {rootBone});
  GameObject* b = Model("b", 30000, red, {rootBone});
  GameObject* c = Model("c", 25535, red, {rootBone});
  Bake({a, b, c});
  // Neither a repeat within one list nor a later repeat is an error; both succeed and the count
  // stays at 40000.
  EXPECT_TRUE(combined->AddDeleteGameObjects(std::vector{a, a}, {}, true));
  EXPECT_TRUE(combined->AddDeleteGameObjects(std::vector{a}, {}, true));
  EXPECT_EQ(combined->vertexCount(), 40000);
  // c comes first and would fit alone, but the whole call would need 95535 vertices. It is refused
  // as a unit, so c must not be left half added.
  EXPECT_FALSE(combined->AddDeleteGameObjects(std::vector{c, b}, {}, true));
  EXPECT_EQ(combined->vertexCount(), 40000);
  EXPECT_FALSE(combined->CombinedMeshContains(c));
  // A refused object has to go on drawing itself, since the combined mesh does not draw it.
  EXPECT_TRUE(Source(c)->enabled());
  EXPECT_TRUE(combined->AddDeleteGameObjects(std::vector{c}, {}, true)) << "exactly 65535 fits";
  EXPECT_EQ(combined->vertexCount(), 65535);
}

TEST_F(CombinedMeshTest, TheHookFollowsAddsAndDeletesOnly) {
  GameObject* a = Model("a", 3, red, {rootBone});
  Bake({a});
  struct Step {
    const char* what;
    std::function<void()> run;
    // The running total after the step, not the calls made by that step.
    int hooks;
  };
  // The steps share one combined mesh and must run in this order. The commas inside the lambdas
  // make the add or clear finish before the apply.
  const Step steps[] = {
      {"an apply with nothing to do", [&] { combined->Apply(); }, 0},
      {"an apply after an add", [&] { combined->AddDeleteGameObjects(std::vector{a}, {}, true), combined->Apply(); },
       1},
      {"a second apply", [&] { combined->Apply(); }, 1},
      {"an add of an object already in",
       [&] { combined->AddDeleteGameObjects(std::vector{a}, {}, true), combined->Apply(); }, 1},
      {"a clear and an apply", [&] { combined->ClearMesh(), combined->Apply(); }, 1},
  };
  for (const Step& step : steps) {
    step.run();
    EXPECT_EQ(hooks, step.hooks) << step.what;
  }
}

TEST_F(CombinedMeshTest, AnObjectsBoundsGoWithItsObjectRendererOrMesh) {
  GameObject* a = Model("a", 3, red, {rootBone});
  GameObject* b = Model("b", 3, red, {rootBone});
  GameObject* c = Model("c", 3, red, {rootBone});
  GameObject* d = Model("d", 3, red, {rootBone});
  a->transform()->SetPosition(engine::Vector3(10, 0, 0));
  Bake({a, b, c, d});
  combined->AddDeleteGameObjects(std::vector{a, b, c, d}, {}, true);
  // No apply has run yet: the bounds can be asked for as soon as the object is added.
  engine::Bounds bounds;
  ASSERT_TRUE(combined->TryGetObjectBounds(a, bounds));
  // The bounds are in world space: the fan's 0 to 2 along x is moved by the object's position to
  // 10 to 12.
  EXPECT_EQ(bounds.Min(), engine::Vector3(10, 0, 0));
  EXPECT_EQ(bounds.Max(), engine::Vector3(12, 0, 0));
  // This removes only the child with the renderer, so b itself is still alive when it is asked
  // for. In the next line c keeps its renderer but has no mesh to measure.
  engine::Object::DestroyImmediate(Source(b)->gameObject());
  Source(c)->sharedMesh = nullptr;
  engine::Object::DestroyImmediate(d);
  EXPECT_FALSE(combined->TryGetObjectBounds(b, bounds)) << "renderer gone";
  EXPECT_FALSE(combined->TryGetObjectBounds(c, bounds)) << "mesh gone";
}

TEST_F(CombinedMeshTest, TheAtlasPacksMainTextureSizesAndCanRoundToPowersOfTwo) {
  auto wide = std::make_shared<Material>("wide", "Skin");
  wide->SetTexture("_MainTex", std::make_shared<engine::Texture2D>(100, 20));
  auto plain = std::make_shared<Material>("plain", "Skin");
  GameObject* a = Model("a", 3, wide, {rootBone});
  GameObject* b = Model("b", 3, plain, {rootBone});
  GameObject* c = Model("c", 3, wide, {rootBone});
  Bake({a, b, c});
  const engine::AtlasResult& result = *atlas->textureBakeResults;
  // Three objects make two entries, because a and c share a material.
  ASSERT_EQ(result.entries().size(), 2u);
  // The wide one fills the first shelf; the plain one (16 x 16) starts the next.
  EXPECT_EQ(result.width(), 100);
  // The height is the sum of the two shelves, 20 + 16.
  EXPECT_EQ(result.height(), 36);
  EXPECT_TRUE(result.ContainsMaterial(wide.get()));
  EXPECT_FALSE(result.ContainsMaterial(red.get()));
  const engine::Rect rect = result.RectOf(plain.get());
  EXPECT_FLOAT_EQ(rect.x, 0.0f);
  // Rectangles are stored as fractions of the atlas: the second shelf starts at pixel row 20 of
  // 36.
  EXPECT_FLOAT_EQ(rect.y, 20.0f / 36.0f);
  EXPECT_FLOAT_EQ(rect.width, 16.0f / 100.0f);

  atlas->texturePackerForcePowerOfTwo = true;
  ASSERT_TRUE(atlas->CreateAtlases());
  // The result is read through the reference taken before the second build, so this relies on the
  // build refilling the same object. 100 rounds up to 128 and 36 to 64.
  EXPECT_EQ(result.width(), 128);
  EXPECT_EQ(result.height(), 64);
}

}  // namespace
