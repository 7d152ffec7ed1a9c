// Scene bundles: while open, their scenes load through the SceneManager by name, synchronously and
// asynchronously; once unloaded, they are gone from it.
#include "BundleTestSupport.h"
#include "engine/builtin/EngineContent.h"

namespace content_test {
namespace {

using engine::SceneManager;

// Packs two scenes into separate bundles and the texture that City uses into a third. Each test
// can thus choose which of them are open and see what the SceneManager then knows.
class BundleSceneTest : public BundleFixture {
 protected:
  void SetUp() override {
    BundleFixture::SetUp();
    // Gate's Recorder gives the journal something to show. Sky refers to a texture in another
    // bundle, from which the packer derives a dependency.
    m_source.Write("Scenes/City.scene", R"({"name": "City", "roots": [
        {"name": "Gate", "components": [{"type": "Recorder", "fields": {"label": "gate", "value": 5}}]},
        {"name": "Sky", "components": [{"type": "AssetHolder", "fields": {"texture": {"asset": "parent/textures/sky.png"}}}]}]})");
    m_source.Write("Scenes/Login.scene", R"({"name": "Login", "roots": [{"name": "LoginRoot"}]})");
    // The last three arguments are the colour, pure blue, which a later test reads back from a
    // pixel.
    m_source.Write("parent/textures/sky.png", test::PngBytes(2, 2, 0, 0, 255));
    Pack({{"bundles",
           {{"parent/scenes/city", {{"files", {"Scenes/City.scene"}}}},
            {"scenes/login", {{"files", {"Scenes/Login.scene"}}}},
            {"parent/textures", {{"files", {"parent/textures/*"}}}}}}});
    engine::InstallBuiltinContent(player());
  }

  // Gives an empty list both for a scene that is not loaded and for one without roots, so the
  // tests compare against names they expect to find.
  std::vector<std::string> RootNames(std::string_view scene) const {
    std::vector<std::string> names;
    if (engine::Scene* loaded = SceneManager::GetSceneByName(scene))
      for (engine::GameObject* root : loaded->GetRootGameObjects()) names.push_back(root->name());
    return names;
  }
};

TEST_F(BundleSceneTest, ASceneBundleListsItsScenesAndNoAssets) {
  auto city = Open("parent/scenes/city");
  EXPECT_TRUE(city->isStreamedSceneAssetBundle());
  EXPECT_EQ(city->GetAllScenePaths(), (std::vector<std::string>{"Scenes/City.scene"}));
  EXPECT_TRUE(city->GetAllAssetNames().empty());
  // A scene is not an asset: asking for it by name as one gives null.
  EXPECT_EQ(city->LoadAsset("City"), nullptr);
  EXPECT_EQ(m_packed.Find("parent/scenes/city")->directDependencies, (std::vector<std::string>{"parent/textures"}));
}

TEST_F(BundleSceneTest, AnOpenSceneBundlesScenesLoadByNameOrPath) {
  EXPECT_FALSE(SceneManager::HasScene("City"));
  // The scene's bundle holds City.scene alone; its sky texture is packed in this one.
  Open("parent/textures");
  Open("parent/scenes/city");
  for (const char* name : {"City", "Scenes/City", "Scenes/City.scene"})
    EXPECT_TRUE(SceneManager::HasScene(name)) << name;
  // Scene names are case sensitive, although bundle names are lower case.
  EXPECT_FALSE(SceneManager::HasScene("city"));
  // Login is packed, but a scene becomes known only when its own bundle is opened.
  EXPECT_FALSE(SceneManager::HasScene("Login"));

  // True means that the load was accepted. The roots and the journal are checked after a frame has
  // run.
  ASSERT_TRUE(SceneManager::LoadScene("City"));
  player().RunFrame(0.02f);
  EXPECT_EQ(RootNames("City"), (std::vector<std::string>{"Gate", "Sky"}));
  // Sky's AssetHolder writes nothing here, so the journal holds Gate's two calls alone, Awake
  // before OnEnable.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"gate.Awake", "gate.OnEnable"}));
  // The scene's asset came from the other open bundle.
  const auto sky = SceneManager::GetSceneByName("City")->GetRootGameObjects()[1]->GetComponent<AssetHolder>();
  ASSERT_NE(sky->texture, nullptr);
  EXPECT_EQ(sky->texture->GetPixel32(0, 0), engine::Color32(0, 0, 255, 255));
}

TEST_F(BundleSceneTest, AnOpenSceneBundlesScenesLoadAsynchronously) {
  Open("scenes/login");
  const auto load = SceneManager::LoadSceneAsync("Login", engine::LoadSceneMode::Additive);
  ASSERT_NE(load, nullptr);
  // Opening the bundle has not loaded the scene yet; the request finishes with the next frame.
  EXPECT_FALSE(load->IsDone());
  player().RunFrame(0.02f);
  ASSERT_TRUE(load->IsDone());
  EXPECT_FALSE(load->Failed()) << load->Error();
  EXPECT_EQ(RootNames("Login"), (std::vector<std::string>{"LoginRoot"}));
}

TEST_F(BundleSceneTest, UnloadingTheBundleTakesItsScenesOutOfTheSceneManager) {
  auto login = Open("scenes/login");
  ASSERT_TRUE(SceneManager::LoadScene("Login"));
  player().RunFrame(0.02f);
  login->Unload(true);
  EXPECT_FALSE(SceneManager::HasScene("Login"));
  // A scene that no open bundle provides is turned down at once, with false and one logged error,
  // without waiting for a frame.
  EXPECT_FALSE(SceneManager::LoadScene("Login"));
  EXPECT_EQ(ErrorCount("Scene 'Login' cannot be loaded: no scene source has it"), 1u);
  // What was loaded from it stays in the world.
  EXPECT_EQ(RootNames("Login"), (std::vector<std::string>{"LoginRoot"}));
  // Opened again, it serves the scene again.
  Open("scenes/login");
  EXPECT_TRUE(SceneManager::HasScene("Login"));
}

TEST_F(BundleSceneTest, ALoadQueuedBeforeItsBundleWasUnloadedFailsClearly) {
  auto login = Open("scenes/login");
  const auto load = SceneManager::LoadSceneAsync("Login");
  // The request was accepted while the bundle was open, but no frame has run yet, so the scene's
  // source is gone when the load comes to its turn.
  login->Unload(false);
  player().RunFrame(0.02f);
  // A failed load still counts as done. Code that waits for IsDone() does not hang, but it has to
  // ask Failed() as well.
  ASSERT_TRUE(load->IsDone());
  EXPECT_TRUE(load->Failed());
  EXPECT_EQ(ErrorCount("Scene 'Login' failed to load"), 1u);
}

}  // namespace
}  // namespace content_test
