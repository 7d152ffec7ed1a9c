// Scene.SceneLoader: the previous scene's bundle goes before the next one loads; the completion action
// runs once, for the scene it was given with; failures drop it with a line naming the scene.
// Scene.SceneAssetLoader: held bundles are unloaded once each, "customshader" stays.
#include <memory>
#include <string>
#include <vector>

#include "SceneLoadingSupport.h"
#include "engine/content/AssetBundle.h"
#include "framework/scene/SceneAssetLoader.h"
#include "support/HttpTestServer.h"

namespace scene_test {
namespace {

class SceneLoaderTest : public SceneLoadingFixture {
 protected:
  // An action that notes `label` each time it runs.
  Scene::SceneLoader::Action Note(std::string label) {
    return [this, label] { m_ran.push_back(label); };
  }

  std::vector<std::string> m_ran;
};

TEST_F(SceneLoaderTest, LoadsTheSceneFromItsBundleAndRunsTheActionOnce) {
  EXPECT_FALSE(loader().currentScene().has_value());
  EXPECT_EQ(loader().LoadScene("City", Note("city")), nullptr);
  EXPECT_EQ(loader().currentScene(), "City");
  ASSERT_TRUE(RunUntil([&] { return !m_ran.empty(); }));
  Settle();
  EXPECT_EQ(m_ran, (std::vector<std::string>{"city"}));
  EXPECT_EQ(ActiveRoots(), (std::vector<std::string>{"CityGate:on", "CityHall:on"}));
  EXPECT_TRUE(manager().bundleLoaded("parent/scenes/city"));
}

// It listens to the Player's scene manager: the next Player's loads complete with a loader of their own.
TEST_F(SceneLoaderTest, TheLoaderEndsWithThePlayerAndTheNextPlayersLoadsComplete) {
  loader().LoadScene("City", Note("city"));
  ASSERT_TRUE(RunUntil([&] { return m_ran.size() == 1; }));
  RestartPlayer();
  EXPECT_FALSE(Scene::SceneLoader::HasInstance());
  EXPECT_FALSE(loader().currentScene().has_value());
  loader().LoadScene("Town", Note("town"));
  ASSERT_TRUE(RunUntil([&] { return m_ran.size() == 2; }));
  EXPECT_EQ(m_ran, (std::vector<std::string>{"city", "town"}));
  EXPECT_EQ(ActiveRoots(), (std::vector<std::string>{"TownSquare:on"}));
}

TEST_F(SceneLoaderTest, EveryLaterLoadReleasesThePreviousScenesBundleFirstEvenForTheSameName) {
  loader().LoadScene("City", Note("city"));
  ASSERT_TRUE(RunUntil([&] { return m_ran.size() == 1; }));

  loader().LoadScene("Town", Note("town"));
  // Released inside the call, before the new load has done anything.
  EXPECT_FALSE(manager().bundleLoaded("parent/scenes/city"));
  ASSERT_TRUE(RunUntil([&] { return m_ran.size() == 2; }));

  loader().LoadScene("Town", Note("town again"));
  EXPECT_FALSE(manager().bundleLoaded("parent/scenes/town"));
  ASSERT_TRUE(RunUntil([&] { return m_ran.size() == 3; }));
  Settle();
  EXPECT_EQ(m_ran, (std::vector<std::string>{"city", "town", "town again"}));
  EXPECT_EQ(m_loadedScenes, (std::vector<std::string>{"City", "Town", "Town"}));
  EXPECT_EQ(ActiveRoots(), (std::vector<std::string>{"TownSquare:on"}));
}

TEST_F(SceneLoaderTest, ASecondRequestBeforeTheFirstLoadedWinsAndTheFirstSceneIsNotShown) {
  loader().LoadScene("City", Note("city"));
  loader().LoadScene("Town", Note("town"));
  ASSERT_TRUE(RunUntil([&] { return !m_ran.empty(); }));
  Settle();
  EXPECT_EQ(m_ran, (std::vector<std::string>{"town"}));
  EXPECT_EQ(m_loadedScenes, (std::vector<std::string>{"Town"}));
  EXPECT_EQ(loader().currentScene(), "Town");
}

TEST_F(SceneLoaderTest, ASceneLoadedByOtherCodeLeavesThePendingActionWaiting) {
  auto hold = std::make_unique<engine::AssetBundleOpenHold>();
  loader().LoadScene("City", Note("city"));
  // The login scene, loaded the way CacheScene does, while the city's bundle is still opening.
  manager().LoadAll("Scenes/Login");
  ASSERT_NE(engine::SceneManager::LoadSceneAsync("Login"), nullptr);
  player().RunFrame(0.02f);
  EXPECT_EQ(m_loadedScenes, (std::vector<std::string>{"Login"}));
  EXPECT_TRUE(m_ran.empty());
  hold.reset();
  ASSERT_TRUE(RunUntil([&] { return !m_ran.empty(); }));
  EXPECT_EQ(m_ran, (std::vector<std::string>{"city"}));
}

TEST_F(SceneLoaderTest, AnActionThatLoadsTheNextSceneKeepsThatScenesAction) {
  loader().LoadScene("City", [this] {
    m_ran.push_back("city");
    loader().LoadScene("Town", Note("town"));
  });
  ASSERT_TRUE(RunUntil([&] { return m_ran.size() == 2; }));
  Settle();
  EXPECT_EQ(m_ran, (std::vector<std::string>{"city", "town"}));
  EXPECT_EQ(ActiveRoots(), (std::vector<std::string>{"TownSquare:on"}));
}

TEST_F(SceneLoaderTest, WithItsBundlesOpenTheSceneIsAskedForInsideTheCall) {
  manager().LoadAll("parent/scenes/city");
  loader().LoadScene("City", Note("city"));
  // The engine's request was made inside LoadScene: the frame that follows applies it.
  player().RunFrame(0.02f);
  EXPECT_EQ(m_ran, (std::vector<std::string>{"city"}));
}

TEST_F(SceneLoaderTest, InDebugModeTheEngineLoadsByNameAndNoBundleIsTouched) {
  manager().LoadAll("parent/scenes/city");
  ApplicationSettings::debugMode = true;
  loader().LoadScene("City", Note("first"));
  loader().LoadScene("City", Note("second"));
  player().RunFrame(0.02f);
  // Not released by the second call, and never counted: the uncounted open is still there.
  EXPECT_TRUE(manager().bundleLoaded("parent/scenes/city"));
  EXPECT_EQ(m_ran, (std::vector<std::string>{"second"}));
  EXPECT_EQ(m_loadedScenes, (std::vector<std::string>{"City", "City"}));
}

TEST_F(SceneLoaderTest, AnEmptyNameIsRefusedAndChangesNothing) {
  loader().LoadScene("City", Note("city"));
  EXPECT_EQ(loader().LoadScene("", Note("empty")), nullptr);
  EXPECT_EQ(ErrorCount("an empty scene name was refused"), 1u);
  EXPECT_EQ(loader().currentScene(), "City");
  ASSERT_TRUE(RunUntil([&] { return !m_ran.empty(); }));
  EXPECT_EQ(m_ran, (std::vector<std::string>{"city"}));
}

TEST_F(SceneLoaderTest, AnUnknownSceneOrAFailedBundleDropsTheActionWithALineNamingTheScene) {
  test::HttpTestServer server;  // answers 404: the web fallback brings nothing
  const std::string previousUrl = AssetBundlePath::updateUrl;
  AssetBundlePath::updateUrl = server.Url("");
  struct Case {
    const char* scene;
    const char* why;
  };
  const Case cases[] = {
      {"Ghost", "the engine has no scene of that name"},
      {"Lost", "its bundle 'parent/scenes/lost' could not be opened"},
  };
  for (const Case& c : cases) {
    log().Clear();
    m_ran.clear();
    m_loadedScenes.clear();
    loader().LoadScene(c.scene, Note(c.scene));
    const std::string line = std::string("Scene.SceneLoader: the scene '") + c.scene + "' was not loaded: " + c.why +
                             "; its completion action was dropped";
    ASSERT_TRUE(RunUntil([&] { return ErrorCount(line) == 1; })) << c.scene;
    EXPECT_FALSE(static_cast<bool>(loader().action)) << c.scene;
    // Whatever loads next does not run the dropped action.
    manager().LoadAll("parent/scenes/town");
    engine::SceneManager::LoadScene("Town");
    player().RunFrame(0.02f);
    EXPECT_EQ(m_loadedScenes, (std::vector<std::string>{"Town"})) << c.scene;
    EXPECT_TRUE(m_ran.empty()) << c.scene;
  }
  AssetBundlePath::updateUrl = previousUrl;
}

// ---- Scene.SceneAssetLoader ---------------------------------------------------------------------

class SceneAssetLoaderTest : public SceneLoadingFixture {
 protected:
  std::shared_ptr<engine::AssetBundle> Open(const std::string& name) {
    return engine::AssetBundle::LoadFromFile(dataPath() / "StreamingAssets/Android/AssetBundles" / name);
  }
  size_t UnloadLines() { return log().Count(engine::LogType::Info, "卸载依赖"); }
};

TEST_F(SceneAssetLoaderTest, UnloadsEachHeldBundleOnceAndKeepsTheSharedShaders) {
  Scene::SceneAssetLoader* holder = Scene::SceneAssetLoader::Instance();
  ASSERT_NE(holder, nullptr);
  const auto city = Open("parent/scenes/city");
  const auto town = Open("parent/scenes/town");
  const auto shaders = Open("parent/scenes/ghost");
  const auto login = Open("scenes/login");
  holder->allDependencies = {
      {"city", city}, {"city again", city}, {"customshader", shaders}, {"gone", nullptr}, {"town", town}};
  holder->ab = login;
  holder->UnLoadAssetBundle();
  EXPECT_FALSE(city->IsAlive());
  EXPECT_FALSE(town->IsAlive());
  EXPECT_FALSE(login->IsAlive());
  EXPECT_TRUE(shaders->IsAlive());
  // One line per bundle unloaded; the null entry went silently.
  EXPECT_EQ(UnloadLines(), 2u);
  ASSERT_EQ(holder->allDependencies.size(), 1u);
  EXPECT_EQ(holder->allDependencies.begin()->first, "customshader");
  EXPECT_EQ(holder->ab, login);

  // Again, with a bundle unloaded elsewhere meanwhile: nothing is unloaded twice.
  holder->allDependencies["town"] = town;
  holder->UnLoadAssetBundle();
  EXPECT_EQ(UnloadLines(), 2u);
  EXPECT_EQ(holder->allDependencies.size(), 1u);
  EXPECT_TRUE(shaders->IsAlive());
}

}  // namespace
}  // namespace scene_test
