// CacheScene: the login scene's two roots switched by activation, registered by their finders when
// the scene starts; a root destroyed with its scene counts as not registered.
#include <memory>
#include <string>
#include <vector>

#include "SceneLoadingSupport.h"

namespace scene_test {
namespace {

using SceneType = CacheSceneFinder::SceneType;

class CacheSceneTest : public SceneLoadingFixture {
 protected:
  // Loads the login scene through the cache, showing `type`.
  void ShowLogin(SceneType type) {
    const auto load = CacheScene::Load(type);
    ASSERT_NE(load, nullptr);
    // The finders register in their Start, a frame after the scene loaded.
    ASSERT_TRUE(RunUntil(
        [&] { return load->IsDone() && CacheScene::_Dic[SceneType::Login] && CacheScene::_Dic[SceneType::Role]; }));
  }
};

TEST_F(CacheSceneTest, TheLoginSceneRegistersItsRootsAndShowsOnlyTheCurrentOne) {
  ShowLogin(SceneType::Login);
  EXPECT_TRUE(manager().bundleLoaded("scenes/login"));
  // The second Login finder registered nothing: the first root of a type wins.
  EXPECT_EQ(CacheScene::_Dic[SceneType::Login]->name(), "LoginRoot");
  EXPECT_EQ(ActiveRoots(), (std::vector<std::string>{"LoginRoot:on", "RoleRoot:off", "SecondLogin:on"}));

  EXPECT_EQ(CacheScene::Load(SceneType::Role), nullptr);
  EXPECT_EQ(ActiveRoots(), (std::vector<std::string>{"LoginRoot:off", "RoleRoot:on", "SecondLogin:on"}));
  // The current type asks for nothing and changes nothing.
  EXPECT_EQ(CacheScene::Load(SceneType::Role), nullptr);
  EXPECT_EQ(CacheScene::_currentType, SceneType::Role);
  EXPECT_EQ(ActiveRoots(), (std::vector<std::string>{"LoginRoot:off", "RoleRoot:on", "SecondLogin:on"}));
  Settle();
  EXPECT_EQ(m_loadedScenes, (std::vector<std::string>{"Login"}));
}

TEST_F(CacheSceneTest, NoneHidesTheCurrentRootAndLoadsTheLoginSceneAgain) {
  ShowLogin(SceneType::Login);
  engine::GameObject* login = CacheScene::_Dic[SceneType::Login].Get();
  const auto load = CacheScene::Load(SceneType::None);
  ASSERT_NE(load, nullptr);
  EXPECT_FALSE(login->activeSelf());
  ASSERT_TRUE(RunUntil([&] { return load->IsDone(); }));
  EXPECT_EQ(m_loadedScenes, (std::vector<std::string>{"Login", "Login"}));
}

TEST_F(CacheSceneTest, AddIgnoresNullAndATypeAlreadyHeldButReplacesADestroyedRoot) {
  engine::GameObject* first = engine::GameObject::Create("First");
  engine::GameObject* second = engine::GameObject::Create("Second");
  CacheScene::Add(SceneType::Role, nullptr);
  EXPECT_TRUE(CacheScene::_Dic.empty());
  CacheScene::Add(SceneType::Role, first);
  CacheScene::Add(SceneType::Role, second);
  EXPECT_EQ(CacheScene::_Dic[SceneType::Role].Get(), first);
  // Role is not current (None is): registered roots start hidden.
  EXPECT_FALSE(first->activeSelf());
  EXPECT_TRUE(second->activeSelf());

  engine::Object::DestroyImmediate(first);
  CacheScene::Add(SceneType::Role, second);
  EXPECT_EQ(CacheScene::_Dic[SceneType::Role].Get(), second);
}

TEST_F(CacheSceneTest, AfterTheLoginSceneWasReplacedItsDeadRootsCountAsAbsent) {
  ShowLogin(SceneType::Login);
  manager().LoadAll("parent/scenes/town");
  engine::SceneManager::LoadScene("Town");
  player().RunFrame(0.02f);
  ASSERT_EQ(ActiveRoots(), (std::vector<std::string>{"TownSquare:on"}));

  // No Clear first: the dead roots are passed by and the login scene comes back with new ones.
  ShowLogin(SceneType::Role);
  EXPECT_EQ(ActiveRoots(), (std::vector<std::string>{"LoginRoot:off", "RoleRoot:on", "SecondLogin:on"}));
  EXPECT_EQ(CacheScene::_Dic[SceneType::Role]->name(), "RoleRoot");

  CacheScene::Clear();
  EXPECT_TRUE(CacheScene::_Dic.empty());
  EXPECT_EQ(CacheScene::_currentType, SceneType::None);
}

}  // namespace
}  // namespace scene_test
