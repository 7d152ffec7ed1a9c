/*
 * Drives the static ResourceManager cache end to end against packed bundles and a built-in
 * resource folder inside a running player fixture. Object requests and asset loads leave a loader
 * per path in loaderDict. Sweeps then drop idle loaders, and the open state of a bundle shows
 * whether a loader gave back the count it took. A destroyed instance counts as gone only after a
 * frame has ended, so the tests destroy, end the frame and then sweep. Asynchronous requests need
 * frames pumped before their actions run.
 */
#include "framework/resources/ResourceManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/resources/AssetBundleManager.h"
#include "framework/resources/AssetLoader.h"
#include "framework/resources/GameObectLoader.h"
#include "framework/resources/LoadManager.h"
#include "framework/resources/LoaderBehaviour.h"
#include "support/PackedContent.h"
#include "support/PlayerFixture.h"

namespace {

// The pose differs from the default in position, rotation and scale, so a test can tell a value
// that was reset on placement from one that was kept.
constexpr const char* kHero = R"({"name": "Hero", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0],
                                  "scale": [2, 2, 2]}, "children": [{"name": "Body"}]})";

// Bundles: parent/cg/hero (a template), solo/text (a text asset), shaders/colorcorrectioncurves (a
// shader). The built-in resources hold Parent/cg/hero, a template of another name.
class ResourceManagerTest : public test::PlayerFixture {
 protected:
  nlohmann::json PlayerSettings() const override { return {{"platform", "LinuxPlayer"}}; }

  // Content has to be described and packed into the data folder before Init, so the bundle manager
  // starts with the bundles in place. The global loader type set at the end is what a request with
  // LoaderType::None resolves to.
  void SetUp() override {
    PlayerFixture::SetUp();
    m_source.Write("parent/cg/hero.prefab", kHero);
    m_source.Write("solo/text.txt", "packaged");
    m_source.Write("shaders/colorcorrectioncurves.shader", R"({"name": "ColorCorrectionCurves"})");
    m_source.Describe({{"bundles",
                        {{"parent/cg/hero", {{"files", {"parent/cg/hero.prefab"}}}},
                         {"solo/text", {{"files", {"solo/text.txt"}}}},
                         {"shaders/colorcorrectioncurves", {{"files", {"shaders/colorcorrectioncurves.shader"}}}}}}});
    m_source.PackInto(dataPath());
    // Same path as the bundle template but another object name, so the name of an instance tells
    // which source served it.
    dataFolder().Write("Resources/Parent/cg/hero.prefab", R"({"name": "BuiltinHero"})");
    AssetBundleManager::Instance().Init(false);
    LoadManager::Instance().SetGlobalLoaderType(LoaderType::AssetBundle);
  }

  // Shows the effect of reference counting from outside: the bundle stays open while somebody
  // still holds a count on it, and closes when the last count is given back.
  static bool Open(const char* bundle) { return AssetBundleManager::Instance().bundleLoaded(bundle); }

  engine::Transform* MakeParent(const char* name) { return engine::GameObject::Create(name)->transform(); }

  // Ends a frame so that Destroy takes effect.
  void EndFrame() { player().RunFrame(0.02f); }

  test::ContentSource m_source;
};

// Position and rotation must be reset while the template's scale of 2 is kept. The ASSERT returns
// from this helper only, so after a null object the calling test carries on with its next line.
void ExpectPlacedUnder(engine::GameObject* go, engine::Transform* parent, const char* name) {
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->name(), name);
  EXPECT_EQ(go->transform()->parent(), parent);
  EXPECT_EQ(go->transform()->localPosition(), engine::Vector3::zero);
  EXPECT_EQ(go->transform()->localRotation(), engine::Quaternion::identity);
  EXPECT_EQ(go->transform()->localScale(), engine::Vector3(2, 2, 2));
}

// ---- Object templates -----------------------------------------------------------------------------

TEST_F(ResourceManagerTest, ABundleTemplateUnderParentFolderIsInstantiatedUnderTheParentAtAZeroPose) {
  engine::Transform* parent = MakeParent("Root");
  engine::GameObject* got = nullptr;
  // The request "CG/Hero" is stored under the key "cg/hero" and read from the bundle
  // "parent/cg/hero". No frame is run before the checks, so the action must have been called
  // before CreateGameObject returns.
  ResourceManager::CreateGameObject(
      "CG/Hero", parent, [&got](engine::GameObject* go) { got = go; }, LoaderType::AssetBundle);
  ExpectPlacedUnder(got, parent, "Hero");
  EXPECT_TRUE(Open("parent/cg/hero"));
  // Checked with count and ASSERT first, because operator[] would insert an empty pointer for a
  // missing key and the next line would dereference it.
  ASSERT_EQ(ResourceManager::loaderDict.count("cg/hero"), 1u);
  EXPECT_EQ(ResourceManager::loaderDict["cg/hero"]->loaderType, LoaderType::AssetBundle);
}

TEST_F(ResourceManagerTest, TheBuiltInTypeLoadsTheResourceUnderParent) {
  engine::GameObject* got = nullptr;
  ResourceManager::CreateGameObject(
      "cg/hero", nullptr, [&got](engine::GameObject* go) { got = go; }, LoaderType::Resources);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->name(), "BuiltinHero");
  // A bundle with the same path exists, so this shows that the built-in route did not open it on
  // the way.
  EXPECT_FALSE(Open("parent/cg/hero"));
}

TEST_F(ResourceManagerTest, NoneTakesTheGlobalTypeWhenTheLoadBegins) {
  // The fixture set AssetBundle. Changing the global type just before the request shows that None
  // is resolved at that moment, and the loader records the resolved type instead of None. An empty
  // action and a null parent are accepted.
  LoadManager::Instance().SetGlobalLoaderType(LoaderType::Resources);
  ResourceManager::CreateGameObject("cg/hero", nullptr, {}, LoaderType::None);
  EXPECT_EQ(ResourceManager::loaderDict["cg/hero"]->loaderType, LoaderType::Resources);
}

TEST_F(ResourceManagerTest, TwoAsyncRequestsShareOneLoadAndAreServedInRequestOrder) {
  engine::Transform* first = MakeParent("First");
  engine::Transform* second = MakeParent("Second");
  std::vector<engine::GameObject*> served;
  std::vector<float> progress;
  ResourceManager::CreateGameObjectAsync(
      "cg/hero", first, [&served](engine::GameObject* go) { served.push_back(go); }, LoaderType::AssetBundle,
      [&progress](float p) { progress.push_back(p); });
  // Differs from the first request only in letter case and arrives while that load is pending, so
  // it joins the same loader instead of starting a second load.
  ResourceManager::CreateGameObjectAsync(
      "CG/HERO", second, [&served](engine::GameObject* go) { served.push_back(go); }, LoaderType::AssetBundle);
  // Nothing may be served inside the calls themselves; the actions run in the frames that RunUntil
  // pumps.
  EXPECT_TRUE(served.empty());
  ASSERT_TRUE(RunUntil([&served] { return served.size() == 2; }));
  // The load is shared but the parent belongs to each request, so the two instances must end up
  // under different parents, in the order of the calls.
  ExpectPlacedUnder(served[0], first, "Hero");
  ExpectPlacedUnder(served[1], second, "Hero");
  EXPECT_FALSE(progress.empty());
  EXPECT_EQ(ResourceManager::loaderDict.size(), 1u);

  // One load means one count: the sweep after both instances went closes the bundle.
  engine::Object::Destroy(served[0]);
  engine::Object::Destroy(served[1]);
  EndFrame();
  ResourceManager::UnloadUnusedAssets();
  EXPECT_FALSE(Open("parent/cg/hero"));
}

TEST_F(ResourceManagerTest, ARequestAfterCompletionIsServedBeforeTheCallReturns) {
  ResourceManager::CreateGameObject("cg/hero", nullptr, {}, LoaderType::AssetBundle);
  engine::GameObject* got = nullptr;
  // The template is already loaded, so the action runs inside this call and no frame is needed.
  ResourceManager::CreateGameObject("cg/hero", nullptr, [&got](engine::GameObject* go) { got = go; });
  EXPECT_NE(got, nullptr);
  engine::GameObject* returned = ResourceManager::CreateGameObjectSync("cg/hero", nullptr, {});
  EXPECT_NE(returned, nullptr);
  // The template is shared, the instance is not: a later request gets an object of its own.
  EXPECT_NE(returned, got);
}

// CreateGameObjectSync does not lower-case its key, unlike CreateGameObject. "cg/hero" and
// "CG/Hero" therefore end up as two loaders on the same bundle, and code that looks up loaderDict
// after a sync call must use the spelling it passed.
TEST_F(ResourceManagerTest, SyncCreationKeysByTheExactPath) {
  engine::GameObject* lower = ResourceManager::CreateGameObjectSync("cg/hero", nullptr, {}, LoaderType::AssetBundle);
  engine::GameObject* upper = ResourceManager::CreateGameObjectSync("CG/Hero", nullptr, {}, LoaderType::AssetBundle);
  EXPECT_NE(lower, nullptr);
  EXPECT_NE(upper, nullptr);
  EXPECT_EQ(ResourceManager::loaderDict.size(), 2u);
}

TEST_F(ResourceManagerTest, AThrowingActionIsLoggedAndTheOtherRequestsAreStillServed) {
  int served = 0;
  // This request is first in line, so its exception would stop the second one if it escaped the
  // loop that serves the queue. It has to be caught per action and logged once.
  ResourceManager::CreateGameObjectAsync(
      "cg/hero", nullptr, [](engine::GameObject*) { throw std::runtime_error("boom"); }, LoaderType::AssetBundle);
  ResourceManager::CreateGameObjectAsync("cg/hero", nullptr, [&served](engine::GameObject*) { ++served; });
  ASSERT_TRUE(RunUntil([&served] { return served == 1; }));
  EXPECT_EQ(ErrorCount("boom"), 1u);
}

TEST_F(ResourceManagerTest, AMissingTemplateServesNobodyAndIsDroppedByTheNextSweep) {
  int served = 0;
  const auto count = [&served](engine::GameObject*) { ++served; };
  ResourceManager::CreateGameObject("ui/missing", nullptr, count, LoaderType::AssetBundle);
  ResourceManager::CreateGameObjectAsync("ui/missing_async", nullptr, count, LoaderType::AssetBundle);
  // No action will ever run for a missing template, so the wait watches the loader's own flag.
  // Here loadSuccess says that the load has ended, not that something was found. The count check
  // comes first so that operator[] cannot insert an empty entry.
  ASSERT_TRUE(RunUntil([] {
    return ResourceManager::loaderDict.count("ui/missing_async") &&
           ResourceManager::loaderDict["ui/missing_async"]->loadSuccess;
  }));
  // A repeated request finds the finished loader that has no template, and must not call the
  // action with null.
  ResourceManager::CreateGameObject("ui/missing", nullptr, count);
  EXPECT_EQ(served, 0);
  ResourceManager::UnloadUnusedAssets();
  EXPECT_TRUE(ResourceManager::loaderDict.empty());
  // Two loaders were in the dictionary, one from each request path, and none is left after the
  // sweep; the logged text carries both numbers.
  EXPECT_EQ(ErrorCount("loaderDict.Count:0   2"), 1u);
}

TEST_F(ResourceManagerTest, ASweepKeepsALoaderWithALiveInstanceAndReleasesADeadOnesBundleOnce) {
  engine::GameObject* first = ResourceManager::CreateGameObjectSync("cg/hero", nullptr, {}, LoaderType::AssetBundle);
  engine::GameObject* second = ResourceManager::CreateGameObjectSync("cg/hero", nullptr, {});
  // Keeps the loader object alive after the sweep has dropped it from the dictionary, so that
  // UnLoad can be called on it a second time below.
  const std::shared_ptr<LoaderBase> loader = ResourceManager::loaderDict["cg/hero"];
  engine::Object::Destroy(first);
  EndFrame();
  ResourceManager::UnloadUnusedAssets();
  // One of the two instances is gone, but a single live one is enough to keep the loader and its
  // bundle.
  EXPECT_EQ(ResourceManager::loaderDict.size(), 1u);
  EXPECT_TRUE(Open("parent/cg/hero"));

  engine::Object::Destroy(second);
  EndFrame();
  ResourceManager::UnloadUnusedAssets();
  EXPECT_TRUE(ResourceManager::loaderDict.empty());
  EXPECT_FALSE(Open("parent/cg/hero"));

  // Somebody else holds the bundle now; the dropped loader must not take that count too.
  ASSERT_NE(AssetBundleManager::Instance().LoadMainAsset("parent/cg/hero"), nullptr);
  // A repeated UnLoad still answers true, yet it must not give back a count again. If it did, the
  // count taken by LoadMainAsset would be used up and the bundle would close.
  EXPECT_TRUE(loader->UnLoad());
  EXPECT_TRUE(Open("parent/cg/hero"));
}

TEST_F(ResourceManagerTest, ASweepDuringAnAsyncLoadKeepsItsLoaderRequestsAndBundle) {
  engine::GameObject* got = nullptr;
  ResourceManager::CreateGameObjectAsync(
      "cg/hero", nullptr, [&got](engine::GameObject* go) { got = go; }, LoaderType::AssetBundle);
  // At this point the loader has no instance yet and could be taken for an idle one. Dropping it
  // would lose the queued request, so a pending load has to count as use.
  ResourceManager::UnloadUnusedAssets();
  ASSERT_EQ(ResourceManager::loaderDict.size(), 1u);
  ASSERT_TRUE(RunUntil([&got] { return got != nullptr; }));
  EXPECT_TRUE(Open("parent/cg/hero"));
  // The load is over now, and the loader stays for a different reason: its instance is alive.
  ResourceManager::UnloadUnusedAssets();
  EXPECT_EQ(ResourceManager::loaderDict.size(), 1u);
}

// ---- Assets and shaders ---------------------------------------------------------------------------

TEST_F(ResourceManagerTest, AHeldAssetIsLoadedOnceAndTheActionHearsEachCall) {
  int heard = 0;
  const auto first = ResourceManager::LoadAsset(
      "Solo/Text", [&heard](auto) { ++heard; }, LoaderType::AssetBundle);
  // The lower-case path finds the loader made for "Solo/Text". The asset is not read again, but
  // the action still runs, which brings the total to 2.
  const auto second = ResourceManager::LoadAsset("solo/text", [&heard](auto) { ++heard; });
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(heard, 2);

  // Held by a user, a bundle asset survives the sweep; let go, the next sweep closes its bundle, so
  // the two loads took one count.
  ResourceManager::UnloadUnusedAssets();
  EXPECT_EQ(ResourceManager::loaderDict.size(), 1u);
  EXPECT_TRUE(Open("solo/text"));
  EXPECT_TRUE(first->IsAlive());
}

TEST_F(ResourceManagerTest, AnUnusedBundleAssetIsReleasedByTheSweepAfterTheEngineFoundItUnused) {
  ResourceManager::LoadAsset("solo/text", {}, LoaderType::AssetBundle);
  // The result of LoadAsset was not kept, yet the first sweep still sees the asset as alive and
  // leaves the loader. The second sweep finds it dead and gives the bundle back.
  ResourceManager::UnloadUnusedAssets();
  EXPECT_EQ(ResourceManager::loaderDict.size(), 1u);
  ResourceManager::UnloadUnusedAssets();
  EXPECT_TRUE(ResourceManager::loaderDict.empty());
  EXPECT_FALSE(Open("solo/text"));
}

TEST_F(ResourceManagerTest, AnAssetReloadedAfterItWentStillHoldsOneBundleCount) {
  auto text = ResourceManager::LoadAsset("solo/text", {}, LoaderType::AssetBundle);
  text.reset();
  // Kills the asset while its loader stays in the dictionary, so the next LoadAsset has to read it
  // again through the same loader.
  engine::Resources::UnloadUnusedAssets();
  text = ResourceManager::LoadAsset("solo/text");
  ASSERT_NE(std::dynamic_pointer_cast<engine::TextAsset>(text), nullptr);
  text.reset();
  engine::Resources::UnloadUnusedAssets();
  // One sweep is enough because the engine pass before it has already retired the asset. A second
  // count taken by the reload would leave the bundle open here.
  ResourceManager::UnloadUnusedAssets();
  EXPECT_TRUE(ResourceManager::loaderDict.empty());
  EXPECT_FALSE(Open("solo/text"));
}

TEST_F(ResourceManagerTest, AShaderIsLoadedOnceAndSurvivesEverySweep) {
  const auto shader = ResourceManager::LoadAsset("Shaders/ColorCorrectionCurves", {}, LoaderType::AssetBundle);
  ASSERT_NE(shader, nullptr);
  ResourceManager::UnloadUnusedAssets();
  ResourceManager::UnloadUnusedAssets();
  // Asked for in lower case and without a type, the shader comes from the loader made by the first
  // call, as the equal pointers show.
  EXPECT_EQ(ResourceManager::LoadAsset("shaders/colorcorrectioncurves"), shader);
  EXPECT_TRUE(Open("shaders/colorcorrectioncurves"));
}

// ---- Errors to the caller -------------------------------------------------------------------------

TEST_F(ResourceManagerTest, UnloadingAPathWithoutALoaderFailsAndChangesNothing) {
  ResourceManager::CreateGameObject("cg/hero", nullptr, {}, LoaderType::AssetBundle);
  // The size check after the throw matters as well: looking up an unknown path must not leave an
  // entry behind.
  EXPECT_THROW(ResourceManager::UnLoadAsset("ui/none"), std::out_of_range);
  EXPECT_EQ(ResourceManager::loaderDict.size(), 1u);
}

// The first request for a path fixes the kind of its loader. A later request of another kind
// throws std::invalid_argument in both directions, for the sync form too, instead of replacing the
// loader.
TEST_F(ResourceManagerTest, APathServesOneKindOfLoader) {
  ResourceManager::CreateGameObject("cg/hero", nullptr, {}, LoaderType::AssetBundle);
  EXPECT_THROW(ResourceManager::LoadAsset("cg/hero"), std::invalid_argument);
  ResourceManager::LoadAsset("solo/text", {}, LoaderType::AssetBundle);
  EXPECT_THROW(ResourceManager::CreateGameObject("solo/text", nullptr, {}), std::invalid_argument);
  EXPECT_THROW(ResourceManager::CreateGameObjectSync("solo/text", nullptr, {}), std::invalid_argument);
  // There is no such template, but the loader stays in the dictionary until a sweep, so the kind
  // conflict is still found. The word shader in the path must not get round that check.
  ResourceManager::CreateGameObject("my_shader_holder", nullptr, {}, LoaderType::AssetBundle);
  EXPECT_THROW(ResourceManager::LoadAsset("my_shader_holder"), std::invalid_argument);
}

// An asset counts as alive until the engine finds nobody holding it, so the release follows an unload
// of unused assets.
TEST_F(ResourceManagerTest, UnLoadAssetDropsTheLoaderAndReleasesTheBundleOfAnUnusedAsset) {
  ResourceManager::LoadAsset("solo/text", {}, LoaderType::AssetBundle);
  engine::Resources::UnloadUnusedAssets();
  // The upper-case spelling shows that UnLoadAsset lower-cases its path before the lookup.
  ResourceManager::UnLoadAsset("SOLO/TEXT");
  EXPECT_TRUE(ResourceManager::loaderDict.empty());
  EXPECT_FALSE(Open("solo/text"));
}

// ---- Dictionaries and the behaviour ---------------------------------------------------------------

TEST_F(ResourceManagerTest, AnAssetDictionaryAddsReplacesAndAnswersNoneForAMissingKey) {
  const auto dictionary = ResourceManager::GetAssetDictionary();
  const auto key = std::make_shared<engine::Object>("key");
  const auto a = std::make_shared<engine::Object>("a");
  const auto b = std::make_shared<engine::Object>("b");
  EXPECT_EQ(ResourceManager::GetAssetDictionaryValue(*dictionary, key), nullptr);
  ResourceManager::SetAssetDictionaryValue(*dictionary, key, a);
  // Setting a key that is already present overwrites its value: b replaces a and the size stays 1.
  ResourceManager::SetAssetDictionaryValue(*dictionary, key, b);
  EXPECT_EQ(ResourceManager::GetAssetDictionaryValue(*dictionary, key), b);
  EXPECT_EQ(dictionary->size(), 1u);
}

TEST_F(ResourceManagerTest, ALoaderBehaviourLetsGoOfItsLoaderWhenDestroyedWithoutReleasingIt) {
  ResourceManager::LoadAsset("solo/text", {}, LoaderType::AssetBundle);
  // A weak pointer observes the loader without owning it; a shared one would keep it alive and the
  // expiry check below could not succeed.
  std::weak_ptr<LoaderBase> watched = ResourceManager::loaderDict["solo/text"];
  auto* holder = engine::GameObject::Create("Holder")->AddComponent<LoaderBehaviour>();
  holder->SetLoader(watched.lock());
  // With the dictionary emptied, the behaviour is the only owner left, so destroying it must end
  // the loader.
  ResourceManager::loaderDict.clear();
  engine::Object::Destroy(holder->gameObject());
  EndFrame();
  EXPECT_TRUE(watched.expired());
  // Destruction of a loader is not an UnLoad: the count it took on the bundle is not given back.
  EXPECT_TRUE(Open("solo/text"));
}

}  // namespace
