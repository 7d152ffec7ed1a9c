// [SkinnedMeshController] batches, single adds and removes, show and hide, the vertex limit, the
// timer's alternating steps, the combined renderer settings; [MonsterManager]; [SceneColorInstance].
#include "framework/presentation/SkinnedMeshController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Texture2D.h"
#include "engine/core/GameObject.h"
#include "framework/core/TimeTask.h"
#include "framework/presentation/SceneColorInstance.h"
#include "support/PlayerFixture.h"

namespace {

using engine::GameObject;
using engine::SkinnedMeshRenderer;
using Controller = SkinnedMeshController::SkinnedMeshController;

// Builds a triangle fan around vertex 0, giving a mesh with an exact vertex count. From three
// vertices up it has two triangles fewer than vertices: 3 give 1 and 4 give 2, which the show and
// hide test counts.
std::shared_ptr<engine::Mesh> FanMesh(int vertices) {
  auto mesh = std::make_shared<engine::Mesh>("fan");
  // The x values cycle from 0 to 6 with y and z at 0, so even a mesh of 40000 vertices has tiny
  // bounds. Three vertices span x from 0 to 2, the extent the renderer test expects.
  for (int i = 0; i < vertices; ++i) mesh->vertices.push_back(engine::Vector3(static_cast<float>(i % 7), 0, 0));
  for (int i = 1; i + 1 < vertices; ++i) mesh->triangles.insert(mesh->triangles.end(), {0, i, i + 1});
  mesh->RecalculateBounds();
  return mesh;
}

// Gives each test models to feed to the controller and short ways to look at the groups it builds.
// Groups are held by type number and then by index. The controller is reached through Instance(),
// so the tests act on shared state and rely on the base fixture for their start and end.
class SkinnedMeshControllerTest : public test::PlayerFixture {
 protected:
  // A model whose skinned renderer sits on the object itself, so that its group is named after it.
  GameObject* Model(const std::string& name, int vertices, std::shared_ptr<engine::Material> material = nullptr) {
    GameObject* object = GameObject::Create(name);
    auto* renderer = object->AddComponent<SkinnedMeshRenderer>();
    renderer->sharedMesh = FanMesh(vertices);
    // Models made without a material share the one skin object, so a second such model brings the
    // atlas nothing new. Tests that want a rebuild pass a material of their own.
    renderer->SetSharedMaterial(material ? material : skin);
    return object;
  }
  static SkinnedMeshRenderer* RendererOf(GameObject* object) { return object->GetComponent<SkinnedMeshRenderer>(); }
  static Controller& controller() { return Controller::Instance(); }
  // Throws through at() if the type or index is absent, which fails the test instead of reading a
  // wrong group. Tests that keep a group over later calls copy it with const auto: the copy still
  // reaches the same combiners through its pointers, and doesn't depend on the list staying in
  // place when another group joins it.
  static const Controller::CombinedMeshGroup& Group(int type, size_t index) {
    return controller().m_CombinedMeshGroups.at(type).at(index);
  }
  static int Triangles(const Controller::CombinedMeshGroup& group) {
    return static_cast<int>(group.meshCombiner->mesh()->triangles.size() / 3);
  }
  // Half a second in frames of an eighth, the timer service updated every frame as the game does.
  void StepTimer() {
    // Four times 0.125 is exactly 0.5 in binary floating point, so no rounding can leave the sum
    // just short of the half second.
    for (int i = 0; i < 4; ++i) {
      player().RunFrame(0.125f);
      TimeTaskManager::Instance().Update();
    }
  }

  // Built anew with the fixture for each test, so a test may change its texture without touching
  // the next one. The 32 by 32 texture is the source of the atlas width of 32 checked below.
  std::shared_ptr<engine::Material> skin = [] {
    auto material = std::make_shared<engine::Material>("skin", "Skin");
    material->SetTexture("_MainTex", std::make_shared<engine::Texture2D>(32, 32));
    return material;
  }();
};

TEST_F(SkinnedMeshControllerTest, TheObjectBatchTakesWhatFitsInTheVertexLimit) {
  struct Case {
    const char* what;
    std::vector<int> vertices;
    std::vector<int> taken;
    std::vector<int> returned;
    bool group;
  };
  // The limit is 65535 vertices. In the first row 40000 + 30000 = 70000 is too many, so the second
  // object is handed back, but 40000 + 20000 = 60000 still fits. In the second row 30000 + 35535
  // meets the limit exactly. In the third a single object of 65536 leaves nothing to combine.
  const Case cases[] = {
      {"a later, smaller object still fits", {40000, 30000, 20000}, {0, 2}, {1}, true},
      {"exactly the limit", {30000, 35535}, {0, 1}, {}, true},
      {"one too big alone", {65536}, {}, {}, false},
  };
  // Moves on after each row that made a group, so that index 0 of the type is that row's own
  // group.
  int type = 10;
  for (const Case& c : cases) {
    std::vector<GameObject*> objects;
    for (int vertices : c.vertices) objects.push_back(Model("Wolf", vertices));
    const auto overflow = controller().AddSkinRender(type, objects, "Wolf");
    ASSERT_EQ(overflow.has_value(), c.group) << c.what;
    EXPECT_EQ(controller().m_CombinedMeshGroups.contains(type), c.group) << c.what;
    // Without a group the optional is empty, so it must not be dereferenced below.
    if (!c.group) continue;
    std::vector<GameObject*> returned;
    for (int i : c.returned) returned.push_back(objects[i]);
    EXPECT_EQ(*overflow, returned) << c.what;
    for (int i : c.taken) EXPECT_TRUE(Group(type, 0).meshCombiner->CombinedMeshContains(objects[i])) << c.what;
    for (int i : c.returned) EXPECT_TRUE(RendererOf(objects[i])->enabled()) << c.what;
    ++type;
  }
}

TEST_F(SkinnedMeshControllerTest, ABatchStartsHiddenAndPartsShowByTheObjectsOwnName) {
  GameObject* a = Model("Wolf", 3);
  GameObject* b = Model("Wolf", 4);
  GameObject* stranger = Model("Bear", 3);
  controller().AddSkinRender(2, {a, b, stranger}, "Wolf");
  const auto group = Group(2, 0);
  // The three objects are in the batch, yet no triangle is drawn until a part is shown.
  EXPECT_EQ(Triangles(group), 0);
  EXPECT_FALSE(controller().ShowMeshSkin(2, stranger)) << "no group is named Bear";
  EXPECT_FALSE(controller().ShowMeshSkin(3, a)) << "a type not in the list";
  EXPECT_TRUE(controller().ShowMeshSkin(2, b));
  // The model b has 4 vertices and so 2 triangles; the other two parts stay hidden.
  EXPECT_EQ(Triangles(group), 2);
  EXPECT_TRUE(controller().RemoveMeshSkin(2, b));
  EXPECT_EQ(Triangles(group), 0);
}

TEST_F(SkinnedMeshControllerTest, AnAddWithAMaterialTheAtlasHoldsLeavesTheAtlasAlone) {
  auto other = std::make_shared<engine::Material>("other", "Skin");
  GameObject* first = Model("Wolf", 3);
  controller().AddSkinMesh(2, first);
  const auto group = Group(2, 0);
  ASSERT_EQ(group.textureCombiner->textureBakeResults->width(), 32);
  // Enlarging the texture of the shared material works as a probe: an atlas built again from it
  // could not keep its width of 32.
  skin->SetTexture("_MainTex", std::make_shared<engine::Texture2D>(64, 64));
  controller().AddSkinMesh(2, Model("Wolf", 3));
  EXPECT_EQ(group.textureCombiner->textureBakeResults->width(), 32) << "no atlas was made";
  EXPECT_EQ(group.meshCombiner->mesh()->vertexCount(), 6);
  controller().AddSkinMesh(2, Model("Wolf", 3, other));
  EXPECT_EQ(group.textureCombiner->textureBakeResults->entries().size(), 2u) << "a new material rebuilds";
  EXPECT_EQ(group.meshCombiner->mesh()->vertexCount(), 9);
  EXPECT_FALSE(RendererOf(first)->enabled());
}

TEST_F(SkinnedMeshControllerTest, EveryAddKeepsTheGroupWithinTheVertexLimit) {
  GameObject* big = Model("Wolf", 40000);
  controller().AddSkinMesh(2, big);
  GameObject* more = Model("Wolf", 30000);
  // Drops earlier messages, so that the text looked for below can come from this add alone.
  log().Clear();
  controller().AddSkinMesh(2, more);
  const auto group = Group(2, 0);
  // 40000 + 30000 = 70000 passes 65535, so the add is refused whole: the mesh and the list of
  // objects stay as they were, and the model goes on drawing with its own renderer.
  EXPECT_EQ(group.meshCombiner->vertexCount(), 40000);
  EXPECT_EQ(group.textureCombiner->GetObjectsToCombine().size(), 1u);
  EXPECT_TRUE(RendererOf(more)->enabled());
  EXPECT_TRUE(log().Contains("group Wolf: Wolf (30000 vertices) would make 70000 of at most 65535"));

  // A part that is listed but not yet in the mesh may not pass it either.
  GameObject* batchBig = Model("Bear", 40000);
  GameObject* batchSmall = Model("Bear", 20000);
  controller().AddSkinRender(2, {batchBig, batchSmall}, "Bear");
  const auto bears = Group(2, 1);
  // Goes to the combiner directly, past the controller, so that batchSmall leaves the mesh but
  // stays listed in its group.
  bears.meshCombiner->AddDeleteGameObjects({}, std::vector<GameObject*>{batchSmall}, true);
  bears.meshCombiner->Apply();
  // The batch was accepted at 40000 + 20000. With the larger mesh, showing the part would make
  // 70000, so the limit has to be tested again at show time.
  RendererOf(batchSmall)->sharedMesh = FanMesh(30000);
  EXPECT_FALSE(controller().ShowMeshSkin(2, batchSmall));
  EXPECT_FALSE(bears.meshCombiner->CombinedMeshContains(batchSmall));

  // The timer's add batch leaves out what does not fit and takes every other renderer of the name.
  controller().SetUseTimer(true);
  GameObject* q1 = Model("Wolf", 20000);
  GameObject* q2 = Model("Wolf", 10000);
  GameObject* q3 = Model("Wolf", 5000);
  // In timer mode these adds wait for the next step. The group already holds 40000: q1 makes
  // 60000, q2 would make 70000 and is left out, and q3 brings it to 65000.
  for (GameObject* object : {q1, q2, q3}) controller().AddSkinMesh(2, object);
  StepTimer();
  EXPECT_TRUE(group.meshCombiner->CombinedMeshContains(q1));
  EXPECT_FALSE(group.meshCombiner->CombinedMeshContains(q2));
  EXPECT_TRUE(group.meshCombiner->CombinedMeshContains(q3));
  EXPECT_EQ(group.meshCombiner->vertexCount(), 65000);
}

TEST_F(SkinnedMeshControllerTest, ARemovedObjectNeverReturnsWithALaterRebuild) {
  GameObject* a = Model("Wolf", 3);
  GameObject* b = Model("Wolf", 3);
  controller().AddSkinMesh(2, a);
  controller().AddSkinMesh(2, a);
  controller().AddSkinMesh(2, b);
  const auto group = Group(2, 0);
  EXPECT_EQ(group.textureCombiner->GetObjectsToCombine().size(), 2u) << "an object is listed once";
  controller().RemoveSkinMesh(2, a);
  EXPECT_TRUE(RendererOf(a)->enabled());
  // A material new to the group forces a rebuild from its list of objects. Had the removal left a
  // in that list, a would come back into the mesh and its renderer would be switched off again.
  controller().AddSkinMesh(2, Model("Wolf", 3, std::make_shared<engine::Material>("new", "Skin")));
  EXPECT_FALSE(group.meshCombiner->CombinedMeshContains(a));
  EXPECT_TRUE(RendererOf(a)->enabled());
  // Three vertices from b and three from the new model.
  EXPECT_EQ(group.meshCombiner->vertexCount(), 6);
}

TEST_F(SkinnedMeshControllerTest, TimerStepsAlternateAddAndDeleteOneTypeEach) {
  // The timer serves the types in this list, so 5 has to be in it before its queued add can be
  // handled.
  controller().mTypeList.push_back(5);
  controller().SetUseTimer(true);
  GameObject* wolf = Model("Wolf", 3);
  GameObject* bear = Model("Bear", 3);
  GameObject* gone = Model("Wolf", 3);
  controller().AddSkinMesh(2, wolf);
  controller().AddSkinMesh(2, gone);
  controller().AddSkinMesh(5, bear);
  // Destroyed while its add is still queued, so the step has to cope with an entry whose object is
  // gone.
  engine::Object::DestroyImmediate(gone);
  EXPECT_TRUE(controller().m_CombinedMeshGroups.empty()) << "timer mode only queues";

  StepTimer();
  ASSERT_TRUE(controller().m_CombinedMeshGroups.contains(2));
  // One add step handles one type. Type 5 waits through the delete step and gets its turn in the
  // third.
  EXPECT_FALSE(controller().m_CombinedMeshGroups.contains(5));
  EXPECT_EQ(Group(2, 0).meshCombiner->vertexCount(), 3) << "the destroyed renderer was skipped";
  controller().RemoveSkinMesh(2, wolf);
  EXPECT_EQ(Group(2, 0).meshCombiner->vertexCount(), 0) << "a remove happens at once";
  StepTimer();
  EXPECT_FALSE(controller().m_CombinedMeshGroups.contains(5)) << "the second step deletes";
  StepTimer();
  ASSERT_TRUE(controller().m_CombinedMeshGroups.contains(5));
  EXPECT_TRUE(Group(5, 0).meshCombiner->CombinedMeshContains(bear));
}

TEST_F(SkinnedMeshControllerTest, ADeleteBatchEndsAtTheFirstNameWithoutAGroup) {
  GameObject* wolf = Model("Wolf", 3);
  controller().AddSkinMesh(2, wolf);
  controller().AddSkinMesh(2, Model("Wolf", 3));
  // Switched on after the two adds, so those go into the mesh at once and only the removals are
  // queued.
  controller().SetUseTimer(true);
  // Queued ahead of wolf on purpose: no group is named Bear, so the delete batch meets that name
  // first.
  controller().RemoveSkinMesh(2, Model("Bear", 3));
  controller().RemoveSkinMesh(2, wolf);
  // The removal itself happened at once; the queued batch must not take anything else out.
  EXPECT_EQ(Group(2, 0).meshCombiner->vertexCount(), 3);
  // Two steps are needed because the first one adds and the second one deletes.
  StepTimer();
  StepTimer();
  EXPECT_EQ(Group(2, 0).meshCombiner->vertexCount(), 3);
}

TEST_F(SkinnedMeshControllerTest, TheCombinedRendererIsSetUpAfterEveryChange) {
  GameObject* colours = GameObject::Create("Colours");
  // The colour is assigned after AddComponent because creating the component on an active object
  // overwrites its colours with the fixed ones.
  colours->AddComponent<SceneColorInstance>()->m_baseColor = engine::Color(1, 0, 0, 1);
  GameObject* a = Model("Wolf", 3);
  GameObject* b = Model("Wolf", 3);
  // Moves b away from a so that the combined bounds must join both: x from 0 to 2 out of the
  // meshes, z from 0 to 10 out of the positions.
  b->transform()->SetPosition(engine::Vector3(0, 0, 10));
  controller().AddSkinMesh(2, a);
  controller().AddSkinMesh(2, b);
  SkinnedMeshRenderer* combined = Group(2, 0).meshCombiner->resultRenderer();
  ASSERT_NE(combined, nullptr);
  EXPECT_EQ(combined->localBounds.Min(), engine::Vector3(0, 0, 0));
  EXPECT_EQ(combined->localBounds.Max(), engine::Vector3(2, 0, 10));
  EXPECT_EQ(combined->shadowCastingMode, engine::ShadowCastingMode::Off);
  EXPECT_FALSE(combined->receiveShadows);
  EXPECT_FALSE(combined->useLightProbes);
  EXPECT_TRUE(combined->updateWhenOffscreen);
  EXPECT_EQ(combined->material()->GetColor("_Color"), engine::Color(1, 0, 0, 1))
      << "the authored colour is replaced at creation, then the scripts' value is read";
  EXPECT_FLOAT_EQ(combined->material()->GetFloat("_DiffusePower"), 1.5f);
  EXPECT_EQ(combined->material()->renderQueue(), 2000);

  // With no instance left, the next add has to fall back to the constant base colour. The pointer
  // combined is still used afterwards, so the test also relies on the renderer outliving later
  // adds.
  engine::Object::DestroyImmediate(colours);
  EXPECT_EQ(SceneColorInstance::instance(), nullptr);
  controller().AddSkinMesh(2, Model("Wolf", 3));
  EXPECT_EQ(combined->material()->GetColor("_Color"), SceneColorInstance::kBaseColor);

  // One part without a mesh is enough to stop the bounds from being worked out; the add then logs
  // the message and keeps the last good bounds.
  RendererOf(a)->sharedMesh = nullptr;
  controller().AddSkinMesh(2, Model("Wolf", 3));
  EXPECT_TRUE(log().Contains("Could not get bounds. Not updating skinned mesh bounds"));
  EXPECT_EQ(combined->localBounds.Max(), engine::Vector3(2, 0, 10)) << "the bounds stay";
}

TEST_F(SkinnedMeshControllerTest, ClearDropsEveryGroupAndKeepsTheTypes) {
  controller().AddSkinMesh(2, Model("Wolf", 3));
  controller().AddSkinRender(2, {Model("Bear", 3)}, "Bear");
  GameObject* wolfGroup = Group(2, 0).meshCombiner->gameObject();
  EXPECT_EQ(wolfGroup->name(), "Wolfmeshcombiner");
  EXPECT_EQ(wolfGroup->transform()->parent()->gameObject()->name(), "2");
  controller().Show("Bear", false);
  // Wolf was added first and has index 0, so Bear is index 1 of the same type.
  EXPECT_FALSE(Group(2, 1).meshCombiner->resultSceneObject()->activeSelf());
  controller().Clear();
  // at(2) would throw if the type's entry had gone too, so this checks both that the key stays and
  // that its list is empty.
  EXPECT_TRUE(controller().m_CombinedMeshGroups.at(2).empty());
  // A frame runs before the look-up by name, so a destroy that waits for the end of the frame has
  // taken effect.
  player().RunFrame(0.1f);
  EXPECT_EQ(GameObject::Find("Wolfmeshcombiner"), nullptr);
  EXPECT_NE(GameObject::Find("skinnedMeshController/2"), nullptr);
}

TEST_F(SkinnedMeshControllerTest, SettingsReachEveryGroupsAtlasAtOnce) {
  // The group is made before the settings change, which shows that they reach atlases that already
  // exist.
  controller().AddSkinMesh(2, Model("Wolf", 3));
  controller().SetTexturePackerForcePowerOfTwo(true);
  controller().SetPackingAlgorithm(2);
  controller().SetConsiderNonTextureProperties(true);
  const engine::AtlasBuilder& atlas = *Group(2, 0).textureCombiner;
  EXPECT_TRUE(atlas.texturePackerForcePowerOfTwo);
  EXPECT_TRUE(atlas.considerNonTextureProperties);
  EXPECT_EQ(atlas.packingAlgorithm, engine::MeshBakePacking::MeshBakerTexturePackerFast);
}

TEST_F(SkinnedMeshControllerTest, MonsterBatchesSkipDestroyedMonstersAndBakeAllAgain) {
  GameObject* a = Model("Wolf", 3);
  GameObject* b = Model("Wolf", 3);
  MonsterManager::Instance().AddMonsterObj(a);
  MonsterManager::Instance().AddMonsterObj(b);
  // Destroyed after it was registered, so the batch must pass over it: b alone gives the 3
  // vertices.
  engine::Object::DestroyImmediate(a);
  const auto first = MonsterManager::Instance().AddSkinRender(2, "Wolf");
  ASSERT_TRUE(first.has_value());
  EXPECT_TRUE(first->empty());
  EXPECT_EQ(Group(2, 0).meshCombiner->vertexCount(), 3);
  MonsterManager::Instance().AddMonsterObj(Model("Wolf", 4));
  MonsterManager::Instance().AddSkinRender(2, "Wolf");
  // The second batch doesn't extend the first. It makes another group, also named Wolf, from b and
  // the new monster: 3 + 4 = 7 vertices.
  ASSERT_EQ(controller().m_CombinedMeshGroups.at(2).size(), 2u);
  EXPECT_EQ(Group(2, 1).meshCombiner->vertexCount(), 7);
}

TEST_F(SkinnedMeshControllerTest, TheLatestSceneColourIsTheInstanceWithFixedColours) {
  GameObject* first = GameObject::Create("First");
  auto* one = first->AddComponent<SceneColorInstance>();
  auto* second = first->AddComponent<SceneColorInstance>();
  EXPECT_EQ(SceneColorInstance::instance(), one) << "the first on its object";
  // Created inactive, so the component isn't set up until SetActive. The blue written in between
  // stands for an authored colour, and activation must replace it with the fixed one.
  GameObject* other = GameObject::Create("Other", nullptr, false);
  auto* later = other->AddComponent<SceneColorInstance>();
  later->m_baseColor = engine::Color(0, 0, 1, 1);
  other->SetActive(true);
  EXPECT_EQ(SceneColorInstance::GetInstance(), later);
  EXPECT_EQ(later->m_baseColor, SceneColorInstance::kBaseColor);
  // A component that is not the instance gets the fixed colours as well.
  EXPECT_EQ(second->m_MainCharacterColor, SceneColorInstance::kMainCharacterColor);
}

}  // namespace
