// Built-in scenes: `<data>/Scenes/<name>.json` loaded through the SceneManager, and names that would
// leave the folder refused.
#include "engine/builtin/EngineContent.h"

#include "ContentTestSupport.h"
#include "support/NestedJson.h"

namespace content_test {
namespace {

using engine::SceneManager;

// Loads scenes from JSON files in a data folder that the fixture fills, and checks what comes
// alive, what fails and which names are turned away. The fixture installs the built-in content on
// the player, after which SceneManager finds these scenes under names such as "Scenes/Start". A
// load call only asks for the scene; the next frame builds it or records its error. Recorder
// components note what they saw when they woke and write to a shared journal, which is how the
// tests prove the order of waking, or that nothing woke at all.
constexpr const char* kStart = R"({"name": "Start", "roots": [
  {"name": "Main", "components": [{"type": "Recorder", "fields": {"label": "main", "value": 3, "partner": {"object": "Camera"}}}],
   "children": [{"name": "Camera", "transform": {"position": [0, 10, -10]}}]},
  {"name": "Light", "components": [{"type": "Recorder", "fields": {"label": "light"}}]}]})";

class BuiltinSceneTest : public ContentFixture {
 protected:
  void SetUp() override {
    ContentFixture::SetUp();
    dataFolder().Write("Scenes/Start.json", kStart);
    m_source = engine::InstallBuiltinContent(player());
  }

  // Kept so that a test can put a question to the source directly, as well as through
  // SceneManager.
  std::shared_ptr<engine::BuiltinSceneSource> m_source;
};

TEST_F(BuiltinSceneTest, ScenesLoadThroughTheSceneManagerAndWakeWhenLoaded) {
  ASSERT_TRUE(SceneManager::HasScene("Scenes/Start"));
  ASSERT_TRUE(SceneManager::LoadScene("Scenes/Start"));
  // Nothing may wake inside LoadScene itself; the objects appear with the frame that follows.
  EXPECT_TRUE(Journal().empty());
  player().RunFrame(0.02f);
  // The scene is found by the path it was loaded with, not by the "Start" written in its JSON.
  engine::Scene* scene = SceneManager::GetSceneByName("Scenes/Start");
  ASSERT_NE(scene, nullptr);
  const auto roots = scene->GetRootGameObjects();
  ASSERT_EQ(roots.size(), 2u);
  // Scene objects keep their authored names.
  EXPECT_EQ(roots[0]->name(), "Main");
  const Recorder& main = *roots[0]->GetComponent<Recorder>();
  // The values noted during Awake show that fields are filled in before the component wakes. The
  // partner is a reference to a child that comes later in the file, so references too must be
  // resolved by then.
  EXPECT_EQ(main.valueAtAwake, 3);
  EXPECT_EQ(main.partnerAtAwake, "Camera");
  EXPECT_EQ(roots[0]->transform()->GetChild(0)->localPosition(), engine::Vector3(0, 10, -10));
  // Each object gets Awake and OnEnable together before the next root wakes; the calls do not run
  // as one round of Awake followed by one of OnEnable.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"main.Awake", "main.OnEnable", "light.Awake", "light.OnEnable"}));
}

TEST_F(BuiltinSceneTest, ScenesInSubfoldersAreNamedByTheirPath) {
  // Written after the content was installed and still found, so the scenes cannot be a list taken
  // once at installation.
  dataFolder().Write("Scenes/Levels/One.json", R"({"name": "One", "roots": [{"name": "Ground"}]})");
  ASSERT_TRUE(SceneManager::LoadScene("Scenes/Levels/One"));
  player().RunFrame(0.02f);
  ASSERT_NE(SceneManager::GetSceneByName("Scenes/Levels/One"), nullptr);
  EXPECT_EQ(SceneManager::GetSceneByName("Scenes/Levels/One")->GetRootGameObjects().at(0)->name(), "Ground");
}

TEST_F(BuiltinSceneTest, BadSceneContentFailsTheLoadAndKeepsNothing) {
  // The first root is valid on purpose: it can be built before the second one fails, so the test
  // shows that the finished part is thrown away as well.
  dataFolder().Write("Scenes/Broken.json", R"({"roots": [{"name": "Fine", "components": [{"type": "Recorder"}]},
      {"name": "Bad", "components": [{"type": "Recorder", "fields": {"value": true}}]}]})");
  const auto load = SceneManager::LoadSceneAsync("Scenes/Broken", engine::LoadSceneMode::Additive);
  // Bad content does not make the request null. The file exists, so the load starts, and the error
  // is reported through the request once the frame has run.
  ASSERT_NE(load, nullptr);
  player().RunFrame(0.02f);
  ASSERT_TRUE(load->Failed());
  EXPECT_NE(
      load->Error().find("Scenes/Broken.json: /roots/1/components/0/fields/value: expected a whole number, got true"),
      std::string::npos)
      << load->Error();
  EXPECT_EQ(SceneManager::GetSceneByName("Scenes/Broken"), nullptr);
  // No component is left, and the empty journal adds that none woke before it was destroyed.
  EXPECT_EQ(Recorder::Alive(), 0);
  EXPECT_TRUE(Journal().empty());
}

TEST_F(BuiltinSceneTest, AScenePastTheDepthBoundFailsTheLoadNamingTheFile) {
  // A scene's roots sit two levels down, and each level of objects takes two more.
  const auto scene = [](const std::string& root) { return R"({"name": "Deep", "roots": [)" + root + "]}"; };
  struct Case {
    const char* name;
    std::string text;
    const char* error;  // nullptr: it loads
  };
  // The scene object and its roots array take 2 levels; 255 nested objects with 254 children
  // arrays between them take 509 more, making 511. The empty transform of the innermost object is
  // then level 512, the last one allowed, and a position array inside it would be 513.
  const std::vector<Case> cases = {
      {"at the bound", scene(test::ObjectChain(255, R"("transform": {})")), nullptr},
      {"one past it", scene(test::ObjectChain(255, R"("transform": {"position": [0, 0, 0]})")),
       "Scenes/Deep.json: malformed JSON at byte"},
      {"100,000 levels of objects", scene(test::ObjectChain(100000)), "nest deeper than 512 levels"},
      {"a number no double holds",
       scene(R"({"name": "A", "components": [{"type": "Recorder", "fields": {"value": 1e999}}]})"),
       "Scenes/Deep.json: malformed JSON at byte 102: number overflow parsing '1e999'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row overwrites the same file, so the test also relies on the text being read again for
    // every load.
    dataFolder().Write("Scenes/Deep.json", c.text);
    const auto load = SceneManager::LoadSceneAsync("Scenes/Deep", engine::LoadSceneMode::Additive);
    ASSERT_NE(load, nullptr);
    player().RunFrame(0.02f);
    engine::Scene* loaded = SceneManager::GetSceneByName("Scenes/Deep");
    if (!c.error) {
      ASSERT_FALSE(load->Failed()) << load->Error();
      ASSERT_NE(loaded, nullptr);
      int levels = 0;
      // Follows the first child down from the root and counts the objects, to show that a scene at
      // the bound arrives complete and not cut short.
      for (engine::Transform* at = loaded->GetRootGameObjects().at(0)->transform(); at;
           at = at->childCount() > 0 ? at->GetChild(0) : nullptr)
        ++levels;
      EXPECT_EQ(levels, 255);
      // Takes the scene away before the next row, which expects to find none of this name after
      // its failed load.
      ASSERT_NE(SceneManager::UnloadSceneAsync(*loaded), nullptr);
      player().RunFrame(0.02f);
      continue;
    }
    ASSERT_TRUE(load->Failed());
    EXPECT_NE(load->Error().find(c.error), std::string::npos) << load->Error();
    EXPECT_EQ(loaded, nullptr);
  }
}

TEST_F(BuiltinSceneTest, NamesThatWouldLeaveTheScenesFolderAreRefused) {
  // Valid scenes wait at every place an escaping name could reach.
  dataFolder().Write("Outside.json", kStart);
  // Also creates a folder named Scenes/Start, so that "Scenes/Start/../Start" would lead to a real
  // file if the path were simply followed.
  dataFolder().Write("Scenes/Start/x.json", kStart);
  const char* names[] = {
      "Scenes/../Outside", "../Scenes/Start", "/Scenes/Start", "Scenes\\Start",  "Scenes//Start",
      "Scenes/./Start",    "Scenes/",         "Outside",       "Scenes/C:Start", "Scenes/Start/../Start",
  };
  for (const char* name : names) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(m_source->HasScene(name));
    EXPECT_FALSE(SceneManager::HasScene(name));
    engine::Scene* active = &SceneManager::GetActiveScene();
    // CheckSceneName returns an empty string when it has no objection to a name. The exception is
    // therefore expected just for names it complains about; HasScene must be false for the whole
    // list either way.
    if (!engine::BuiltinSceneSource::CheckSceneName(name).empty()) {
      EXPECT_THROW(m_source->BuildScene(name, *active), engine::ContentError);
    }
  }
  EXPECT_EQ(engine::BuiltinSceneSource::CheckSceneName("Scenes/Start"), "");
  EXPECT_FALSE(SceneManager::LoadScene("Scenes/../Outside"));
  player().RunFrame(0.02f);
  // Neither the direct builds into the active scene nor the refused load may leave an object that
  // wakes.
  EXPECT_TRUE(Journal().empty());
}

TEST_F(BuiltinSceneTest, AMissingFileIsNoScene) {
  EXPECT_FALSE(SceneManager::HasScene("Scenes/Nowhere"));
  // A missing file is refused at once by the call's result, unlike a file with bad content, whose
  // load begins and fails during the frame.
  EXPECT_FALSE(SceneManager::LoadScene("Scenes/Nowhere"));
}

}  // namespace
}  // namespace content_test
