// Scenes: loading from sources at the end of the frame, persistence, additive loads, failed builds.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CoreTestSupport.h"

namespace test {
namespace {

using engine::GameObject;
using engine::LoadSceneMode;
using engine::Object;
using engine::Scene;
using engine::SceneManager;

// Scenes made by functions, by name.
class TinySource : public engine::SceneSource {
 public:
  // The transparent comparator std::less<> lets find take a string_view without building a
  // std::string. Builders are looked up by name at each call, so a test may add or replace an
  // entry after SetUp.
  std::map<std::string, std::function<void(Scene&)>, std::less<>> scenes;

  bool HasScene(std::string_view name) override { return scenes.find(name) != scenes.end(); }
  // The result of find is used unchecked, so the name must be one for which HasScene answers true.
  void BuildScene(std::string_view name, Scene& scene) override { scenes.find(name)->second(scene); }
};

// A scene of named roots, each with a probe.
std::function<void(Scene&)> RootsWithProbes(std::vector<std::string> names) {
  // The list is captured by value because the returned function outlives this call. Roots are
  // created in list order, and the tests that compare root names or journal lines rely on that.
  return [names](Scene& scene) {
    for (const auto& name : names) GameObject::CreateIn(scene, name)->AddComponent<Probe>();
  };
}

std::vector<std::string> RootNames(const Scene& scene) {
  std::vector<std::string> names;
  for (GameObject* root : scene.GetRootGameObjects()) names.push_back(root->name());
  return names;
}

class SceneTest : public CoreTest {
 protected:
  // The handler writes down each completed load as name and mode, for example "Town/single", so
  // one comparison checks which scenes loaded, how and in what order. An empty list means that no
  // load has completed.
  void SetUp() override {
    CoreTest::SetUp();
    source = std::make_shared<TinySource>();
    source->scenes["Town"] = RootsWithProbes({"Mayor", "Well"});
    source->scenes["Cave"] = RootsWithProbes({"Bat"});
    SceneManager::AddSceneSource(source);
    loaded.clear();
    SceneManager::sceneLoaded().Subscribe([this](Scene& scene, LoadSceneMode mode) {
      loaded.push_back(scene.name() + (mode == LoadSceneMode::Single ? "/single" : "/additive"));
    });
  }

  std::shared_ptr<TinySource> source;
  std::vector<std::string> loaded;
};

TEST_F(SceneTest, PlayerStartsWithAnEmptyActiveScene) {
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_TRUE(SceneManager::GetActiveScene().isLoaded());
  EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0u);
  auto* object = GameObject::Create("New");
  EXPECT_EQ(object->scene(), &SceneManager::GetActiveScene());
}

TEST_F(SceneTest, SingleLoadAtTheEndOfTheFrameKeepsOnlyPersistentRoots) {
  auto* keeper = GameObject::Create("Keeper");
  keeper->AddComponent<Probe>();
  Object::DontDestroyOnLoad(keeper);
  GameObject::Create("Doomed")->AddComponent<Probe>();
  // Creating the two probes has already journaled their Awake and OnEnable. Dropping those lines
  // lets the list below begin with what the frame itself does.
  Journal().clear();

  ASSERT_TRUE(SceneManager::LoadScene("Town"));
  EXPECT_NE(GameObject::Find("Doomed"), nullptr);  // nothing happens before step 6
  EXPECT_TRUE(loaded.empty());
  // One frame does both jobs: the pending Start calls of the old objects run first, then the load
  // at its end. The new probes get Awake and OnEnable here, but their Start has to wait for a
  // later frame, so the list below has none for Mayor or Well.
  player().RunFrame(0.02f);

  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Town");
  // Keeper is absent here although Find still reaches it: persistent roots live apart from the
  // active scene, and sceneCount stays 1 without counting them.
  EXPECT_EQ(RootNames(SceneManager::GetActiveScene()), (std::vector<std::string>{"Mayor", "Well"}));
  EXPECT_EQ(GameObject::Find("Doomed"), nullptr);
  EXPECT_NE(GameObject::Find("Keeper"), nullptr);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Town/single"}));
  // The old scene dies before the new one wakes up.
  EXPECT_EQ(LifeLines(),
            (std::vector<std::string>{"Keeper.Start", "Doomed.Start", "Doomed.OnDisable", "Doomed.OnDestroy",
                                      "Mayor.Awake", "Mayor.OnEnable", "Well.Awake", "Well.OnEnable"}));
}

TEST_F(SceneTest, AdditiveLoadKeepsEverythingAndLeavesTheActiveScene) {
  GameObject::Create("Here");
  ASSERT_TRUE(SceneManager::LoadScene("Town"));
  player().RunFrame(0.02f);
  ASSERT_TRUE(SceneManager::LoadScene("Cave", LoadSceneMode::Additive));
  player().RunFrame(0.02f);
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Town");
  EXPECT_NE(GameObject::Find("Mayor"), nullptr);
  EXPECT_NE(GameObject::Find("Bat"), nullptr);
  // It was the earlier single load of Town that removed this object. The additive load of Cave
  // destroys nothing, as Mayor shows.
  EXPECT_EQ(GameObject::Find("Here"), nullptr);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Town/single", "Cave/additive"}));
  ASSERT_NE(SceneManager::GetSceneByName("Cave"), nullptr);
  // The active scene decides where Create puts new objects, so after the switch "New" lands in
  // Cave instead of Town.
  EXPECT_TRUE(SceneManager::SetActiveScene(*SceneManager::GetSceneByName("Cave")));
  EXPECT_EQ(GameObject::Create("New")->scene()->name(), "Cave");
}

TEST_F(SceneTest, UnknownSceneIsAnErrorNamingIt) {
  EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
  EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
  // Both forms refuse at the request and log one error each, which makes 2. Nothing is queued, so
  // the frame that follows has no load to carry out.
  EXPECT_EQ(ErrorCount("'Nowhere'"), 2u);
  player().RunFrame(0.02f);
  EXPECT_TRUE(loaded.empty());
}

TEST_F(SceneTest, SceneWhoseBuildThrowsLeavesNothingBehind) {
  GameObject::Create("Here")->AddComponent<Probe>();
  // The exception comes when a root, its child and two probes already exist, so the failed load
  // has to take down a half-built hierarchy and not just an empty scene.
  source->scenes["Broken"] = [](Scene& scene) {
    auto* root = GameObject::CreateIn(scene, "Half");
    root->AddComponent<Probe>();
    GameObject::Create("Part", root->transform())->AddComponent<Probe>();
    throw std::runtime_error("bad content at /roots/1");
  };
  Journal().clear();
  // The asynchronous form is used for its operation object, which tells the outcome. A failed load
  // counts as done as well as failed, so code that polls IsDone comes to an end.
  auto operation = SceneManager::LoadSceneAsync("Broken");
  ASSERT_NE(operation, nullptr);
  player().RunFrame(0.02f);
  EXPECT_TRUE(operation->IsDone());
  EXPECT_TRUE(operation->Failed());
  EXPECT_EQ(ErrorCount("'Broken'"), 1u);
  EXPECT_EQ(ErrorCount("bad content at /roots/1"), 1u);
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  // Even a single load keeps the old scene when the build fails. The old objects may therefore be
  // destroyed only after the new scene has been built without an exception.
  EXPECT_NE(GameObject::Find("Here"), nullptr);
  EXPECT_TRUE(loaded.empty());
  // Nothing of the broken scene ever woke up, so nothing of it had anything to say.
  EXPECT_EQ(LifeLines(), (std::vector<std::string>{"Here.Start"}));
  // Only the probe on "Here" is left. A count of 3 would mean that the probes on "Half" and "Part"
  // were still registered with the player.
  EXPECT_EQ(player().behaviourCount(), 1u);
}

TEST_F(SceneTest, SceneObjectsWakeOnlyOnceTheWholeSceneExists) {
  std::string foundFromAwake;
  source->scenes["Pair"] = [&](Scene& scene) {
    // The object starts inactive so that the handler is attached before Awake can run. Activating
    // it during the build must still not wake it at once: "Second" does not exist yet, and Find
    // would answer "missing".
    auto* first = GameObject::CreateIn(scene, "First", false);
    first->AddComponent<Probe>()->On(
        "Awake", [&](Probe&) { foundFromAwake = GameObject::Find("Second") ? "found" : "missing"; });
    first->SetActive(true);
    GameObject::CreateIn(scene, "Second");
  };
  SceneManager::LoadScene("Pair");
  player().RunFrame(0.02f);
  EXPECT_EQ(foundFromAwake, "found");
}

// The operation is taken by value, so the coroutine's own frame holds a share of it while
// suspended. A reference could outlive the caller's pointer.
engine::Routine AwaitLoad(std::shared_ptr<engine::SceneLoadOperation> operation) {
  co_await operation;
  Journal().push_back("resumed@" + std::to_string(engine::Time::frameCount()) + " in " +
                      SceneManager::GetActiveScene().name());
}

TEST_F(SceneTest, AsyncLoadCompletesAfterTheLoadAndCanHoldActivation) {
  auto operation = SceneManager::LoadSceneAsync("Town");
  ASSERT_NE(operation, nullptr);
  // Activation has to be held before the first frame runs, or the load would complete at the end
  // of that frame. While held, the operation stays at 0.9 and the old scene remains active.
  operation->SetAllowSceneActivation(false);
  Host* host = GameObject::Create("Loader")->AddComponent<Host>();
  // The single load destroys the roots of the old scene. Without this call the host would go with
  // them, and its coroutine would not live to resume.
  Object::DontDestroyOnLoad(host->gameObject());
  host->StartCoroutine(AwaitLoad(operation));
  player().RunFrames(2, 0.02f);
  EXPECT_FALSE(operation->IsDone());
  EXPECT_FLOAT_EQ(operation->Progress(), 0.9f);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Untitled");

  operation->SetAllowSceneActivation(true);
  player().RunFrame(0.02f);
  EXPECT_TRUE(operation->IsDone());
  EXPECT_FALSE(operation->Failed());
  EXPECT_EQ(loaded, (std::vector<std::string>{"Town/single"}));
  player().RunFrame(0.02f);
  // Frames 1 and 2 are held and frame 3 loads at its end, after the coroutines had their turn. The
  // waiting coroutine therefore resumes in frame 4, with Town already active.
  EXPECT_NE(std::find(Journal().begin(), Journal().end(), "resumed@4 in Town"), Journal().end());
}

TEST_F(SceneTest, UnloadRemovesTheSceneButNeverTheLastOne) {
  SceneManager::LoadScene("Town");
  // Two requests may wait for the same frame and are carried out in the order they were made: Town
  // replaces the start scene, then Cave joins it, which gives 2.
  SceneManager::LoadScene("Cave", LoadSceneMode::Additive);
  player().RunFrame(0.02f);
  ASSERT_EQ(SceneManager::sceneCount(), 2);
  // Town is the active scene here. Its removal has to hand that role to a remaining scene, so Cave
  // becomes active without a call to SetActiveScene.
  auto unload = SceneManager::UnloadSceneAsync("Town");
  ASSERT_NE(unload, nullptr);
  player().RunFrame(0.02f);
  EXPECT_TRUE(unload->IsDone());
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Cave");
  EXPECT_EQ(GameObject::Find("Mayor"), nullptr);
  // Refusal comes at the request itself, as a null operation and one logged error, so no frame is
  // needed to see it.
  EXPECT_EQ(SceneManager::UnloadSceneAsync("Cave"), nullptr);
  EXPECT_EQ(ErrorCount("last loaded scene"), 1u);
}

TEST_F(SceneTest, LaterSourcesWinAndUnsubscribedHandlersAreNotCalled) {
  auto bundle = std::make_shared<TinySource>();
  bundle->scenes["Town"] = RootsWithProbes({"BundleMayor"});
  // Both sources now have a "Town", and the one added last answers for it.
  SceneManager::AddSceneSource(bundle);
  int calls = 0;
  const int token = SceneManager::sceneLoaded().Subscribe([&](Scene&, LoadSceneMode) { ++calls; });
  EXPECT_TRUE(SceneManager::sceneLoaded().Unsubscribe(token));
  SceneManager::LoadScene("Town");
  player().RunFrame(0.02f);
  EXPECT_NE(GameObject::Find("BundleMayor"), nullptr);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(SceneManager::RemoveSceneSource(bundle));
}

TEST_F(SceneTest, RootsLeavingFromAnywhereLeaveTheRestInTheirOrder) {
  // Enough roots, and enough of them leaving, that the list closes the holes they leave on the way.
  Scene& scene = SceneManager::GetActiveScene();
  std::vector<GameObject*> made;
  for (int i = 0; i < 200; ++i) {
    made.push_back(GameObject::Create("r" + std::to_string(i)));
    // r1 is about to become a child of r2. Without a probe it journals nothing, so the destruction
    // order checked at the end needs no entry for it.
    if (i != 1) made.back()->AddComponent<Probe>();
  }
  std::vector<std::string> expected;
  // Left out are the 67 multiples of 3, destroyed below, and r1, r7 and r10, which leave by other
  // ways. That leaves 130 names; r7 and "late" are added again further down, which makes 132.
  for (int i = 0; i < 200; ++i)
    if (i % 3 != 0 && i != 1 && i != 7 && i != 10) expected.push_back("r" + std::to_string(i));
  for (int i = 0; i < 200; i += 3) Object::DestroyImmediate(made[static_cast<size_t>(i)]);
  made[1]->transform()->SetParent(made[2]->transform());
  // Back among the roots, as the newest one.
  made[7]->transform()->SetParent(made[8]->transform());
  made[7]->transform()->SetParent(nullptr);
  expected.push_back("r7");
  // The move out of the scene happens at once and not at the next load, so r10 is already missing
  // from the roots compared below.
  Object::DontDestroyOnLoad(made[10]);
  GameObject::Create("late");
  expected.push_back("late");
  EXPECT_EQ(RootNames(scene), expected);
  EXPECT_EQ(scene.rootCount(), expected.size());
  const auto roots = scene.GetRootGameObjects();
  // Sibling indices count only the roots still present, so they run from 0 without gaps although
  // many roots have left.
  for (size_t i = 0; i < roots.size(); ++i) EXPECT_EQ(roots[i]->transform()->GetSiblingIndex(), static_cast<int>(i));

  // Moving one among its siblings keeps the others' order.
  roots.back()->transform()->SetAsFirstSibling();
  // The list was taken before "late" moved to the front, so roots[5] is r13, which now stands at
  // index 6. That is why the expected list moves its element 6 to the end.
  roots[5]->transform()->SetAsLastSibling();
  expected.insert(expected.begin(), expected.back());
  expected.pop_back();
  expected.push_back(expected[6]);
  expected.erase(expected.begin() + 6);
  EXPECT_EQ(RootNames(scene), expected);

  // Unloading destroys the roots in that order, each after its children.
  Journal().clear();
  SceneManager::LoadScene("Cave");
  player().RunFrame(0.02f);
  std::vector<std::string> destroyed;
  // Journal lines read "name.Event", so cutting at the first dot gives the name. Bat belongs to
  // the new scene and is kept out of the comparison.
  for (const std::string& line : Journal())
    if (line.ends_with(".OnDestroy") && !line.starts_with("Bat")) destroyed.push_back(line.substr(0, line.find('.')));
  // This root has no probe, so its destruction leaves no line in the journal.
  std::erase(expected, "late");
  EXPECT_EQ(destroyed, expected);
  EXPECT_NE(GameObject::Find("r10"), nullptr);
}

TEST_F(SceneTest, TimeSinceLevelLoadCountsScaledTimeFromTheLastLoad) {
  player().RunFrames(5, 0.1f);
  EXPECT_NEAR(engine::Time::timeSinceLevelLoad(), 0.5f, 1e-5f);
  float atAwake = -1.0f;
  source->scenes["Hall"] = [&atAwake](Scene& scene) {
    // Reading 0 inside Awake shows that the count restarts before the new objects wake, not after
    // the load has finished.
    GameObject::CreateIn(scene, "Guest")->AddComponent<Probe>()->On("Awake", [&atAwake](Probe&) {
      atAwake = engine::Time::timeSinceLevelLoad();
    });
  };
  ASSERT_TRUE(SceneManager::LoadScene("Hall"));
  player().RunFrame(0.1f);
  EXPECT_FLOAT_EQ(atAwake, 0.0f);
  engine::Time::SetTimeScale(0.5f);
  // Two frames of 0.1 seconds at scale 0.5 add 0.1, counted from the load of Hall.
  player().RunFrames(2, 0.1f);
  EXPECT_NEAR(engine::Time::timeSinceLevelLoad(), 0.1f, 1e-5f);
  // An additive load counts as a load too.
  ASSERT_TRUE(SceneManager::LoadScene("Cave", LoadSceneMode::Additive));
  // The load comes at the end of the frame, after time has advanced, so the count reads 0
  // afterwards and not 0.1.
  player().RunFrame(0.1f);
  EXPECT_FLOAT_EQ(engine::Time::timeSinceLevelLoad(), 0.0f);
}

TEST_F(SceneTest, DontDestroyOnLoadWorksOnlyOnRoots) {
  auto* root = GameObject::Create("Root");
  auto* child = GameObject::Create("Child", root->transform());
  // The call on a child is refused with a warning and changes nothing: the child stays under its
  // root and goes when Cave replaces the scene.
  Object::DontDestroyOnLoad(child);
  EXPECT_EQ(log().Count(engine::LogType::Warning, "only root objects"), 1u);
  SceneManager::LoadScene("Cave");
  player().RunFrame(0.02f);
  EXPECT_EQ(GameObject::Find("Child"), nullptr);
}

}  // namespace
}  // namespace test
