/*
 * Checks how the singleton base classes create, name, keep and replace their component. Two kinds
 * make a game object on first access, named for the type; one of them survives a scene load and
 * the other is made again afterwards. The third kind only reports a component that other code has
 * added. Each test runs inside a player, since without one nothing can be created.
 */
#include "framework/core/BehaviourSingleInstance.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "framework/core/CoroutineHelper.h"
#include "framework/core/DebugSaveFileManager.h"
#include "support/PlayerFixture.h"

namespace {

class PersistentProbe : public BehaviourSingleInstanceDontDestroy<PersistentProbe> {
  ENGINE_COMPONENT(PersistentProbe)
};

class SceneProbe : public BehaviourSingleInstance<SceneProbe> {
  ENGINE_COMPONENT(SceneProbe)
};

class OptionalProbe : public BehaviourSingleInstanceNoCreate<OptionalProbe> {
  ENGINE_COMPONENT(OptionalProbe)
};

// Builds every scene it is asked for, empty: enough for a single-mode load to sweep the old one.
class EmptyScenes : public engine::SceneSource {
 public:
  bool HasScene(std::string_view) override { return true; }
  void BuildScene(std::string_view, engine::Scene&) override {}
};

class BehaviourSingleInstanceTest : public test::PlayerFixture {
 protected:
  // The load takes effect in the frame that follows, so callers can check the outcome on return. A
  // failed ASSERT leaves only this helper, not the test that called it.
  void LoadNextScene() {
    engine::SceneManager::AddSceneSource(std::make_shared<EmptyScenes>());
    ASSERT_TRUE(engine::SceneManager::LoadScene("Next"));
    player().RunFrame(0.02f);
  }
};

struct KindCase {
  const char* kind;
  // Returns the base type so that singletons of unrelated classes fit in one table.
  std::function<engine::Component*()> read;
  std::string_view objectName;
  bool persists;
};

class BehaviourSingleInstanceKinds : public BehaviourSingleInstanceTest,
                                     public ::testing::WithParamInterface<KindCase> {};

TEST_P(BehaviourSingleInstanceKinds, TheObjectIsNamedForTheTypeAndPersistsOnlyForTheDontDestroyKind) {
  const KindCase& c = GetParam();
  engine::Component* first = c.read();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject()->name(), c.objectName);
  EXPECT_EQ(c.read(), first);

  // A Ref turns false once its object is destroyed, which the raw pointer `first` cannot show.
  engine::Ref<engine::Component> kept(first);
  LoadNextScene();

  EXPECT_EQ(static_cast<bool>(kept), c.persists);
  engine::Component* after = c.read();
  ASSERT_NE(after, nullptr);
  // For the kind that does not persist, `first` points to a destroyed component, and a new one
  // might even get the same address, so the two are not compared.
  if (c.persists) {
    EXPECT_EQ(after, first);
  }
  EXPECT_EQ(after->gameObject()->name(), c.objectName);
}

// The last row shows that the object name includes the namespaces, joined by dots.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BehaviourSingleInstanceKinds,
    ::testing::Values(KindCase{"DontDestroy", [] { return PersistentProbe::Instance(); }, "PersistentProbe", true},
                      KindCase{"Plain", [] { return SceneProbe::GetInstance(); }, "SceneProbe", false},
                      KindCase{"PlainProperty", [] { return SceneProbe::instance(); }, "SceneProbe", false},
                      KindCase{"CoroutineHelper", [] { return CoroutineHelper::Instance(); }, "CoroutineHelper", true},
                      KindCase{"DebugSaveFileManager",
                               [] { return GameCommon::DebugTools::DebugSaveFileManager::Instance(); },
                               "GameCommon.DebugTools.DebugSaveFileManager", true}),
    [](const auto& info) { return std::string(info.param.kind); });

TEST_F(BehaviourSingleInstanceTest, ADestroyedSingletonObjectIsMadeAfreshUnderTheSameName) {
  engine::Ref<PersistentProbe> persistent(PersistentProbe::Instance());
  engine::Ref<SceneProbe> plain(SceneProbe::GetInstance());
  engine::Object::Destroy(persistent->gameObject());
  engine::Object::Destroy(plain->gameObject());
  // Destroy is deferred, so the references go false only after a frame has run.
  player().RunFrame(0.02f);
  ASSERT_FALSE(persistent);
  ASSERT_FALSE(plain);

  PersistentProbe* newPersistent = PersistentProbe::Instance();
  SceneProbe* newPlain = SceneProbe::GetInstance();
  ASSERT_NE(newPersistent, nullptr);
  ASSERT_NE(newPlain, nullptr);
  EXPECT_EQ(newPersistent->gameObject()->name(), "PersistentProbe");
  EXPECT_EQ(newPlain->gameObject()->name(), "SceneProbe");
}

TEST_F(BehaviourSingleInstanceTest, APersistentComponentAddedByOtherCodeClaimsTheSingletonAndPersists) {
  engine::GameObject* holder = engine::GameObject::Create("Holder");
  PersistentProbe* placed = holder->AddComponent<PersistentProbe>();
  // Instance() takes the component already placed instead of making a second one. The scene load
  // below shows that persistence comes with the component, whoever added it, and that its object
  // keeps the name "Holder".
  EXPECT_EQ(PersistentProbe::Instance(), placed);

  LoadNextScene();
  EXPECT_EQ(PersistentProbe::Instance(), placed);
  EXPECT_EQ(placed->gameObject()->name(), "Holder");
}

TEST_F(BehaviourSingleInstanceTest, NoCreateAnswersNullUntilAComponentIsMadeByOtherMeans) {
  EXPECT_EQ(OptionalProbe::GetInstance(), nullptr);
  EXPECT_EQ(OptionalProbe::instance(), nullptr);
  // Asking must not leave an object behind as a side effect, which the null answers alone would
  // not show.
  EXPECT_EQ(engine::GameObject::Find("OptionalProbe"), nullptr);

  engine::GameObject* holder = engine::GameObject::Create("Holder");
  OptionalProbe* made = holder->AddComponent<OptionalProbe>();
  EXPECT_EQ(OptionalProbe::GetInstance(), made);

  // Destroyed at once, with no frame in between, so the singleton must forget its component during
  // the destruction itself.
  engine::Object::DestroyImmediate(holder);
  EXPECT_EQ(OptionalProbe::GetInstance(), nullptr);
}

TEST_F(BehaviourSingleInstanceTest, WithoutAPlayerNoSingletonObjectCanBeMade) {
  // Must come before the first access, so that both calls would have to create their object and
  // answer null instead.
  StopPlayer();
  EXPECT_EQ(PersistentProbe::Instance(), nullptr);
  EXPECT_EQ(SceneProbe::GetInstance(), nullptr);
}

}  // namespace
