/*
 * Drives AssetBundleManager against bundles really packed into a player's data folder and checks
 * its counts, its choice of file, its failures and its asynchronous requests. A case calls Pack,
 * then Start, then loads and unloads, and judges the outcome by bundleLoaded, assetBundleDic, the
 * callbacks and the log. Pack has to come first, because the manager takes its version from the
 * packed information and Init opens the packed manifest. Asynchronous opens move on while RunUntil
 * or Settle runs the player. The open offset is a static shared by all managers, so the fixture
 * resets it around each case.
 */
#include "framework/resources/AssetBundleManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "framework/core/CoroutineHelper.h"
#include "framework/resources/AssetBundlePath.h"
#include "support/NestedJson.h"
#include "support/PackedContent.h"
#include "support/PlayerFixture.h"

namespace {

namespace fs = std::filesystem;

// Start of the message the cases search the error log for: no match is expected where loads and
// unloads balance, and one case appends the numbers it expects after the colon.
constexpr const char* kBalanceError = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa:";

// A null asset and one of another type both give the marker text, so a failed load shows up as a
// readable mismatch in EXPECT_EQ and not as a null dereference.
std::string TextOf(const std::shared_ptr<engine::Object>& asset) {
  const auto text = std::dynamic_pointer_cast<engine::TextAsset>(asset);
  return text ? std::string(text->text()) : std::string("<no text asset>");
}

// Numbers the slots in list order, so two textures become _Tex0 and _Tex1. The texture paths
// matter most: naming a file that is packed in another bundle is what makes the material's bundle
// depend on that one.
std::string MaterialUsing(std::initializer_list<const char*> textures) {
  // Created as an object so that an empty list would still be written as {} and not as null.
  nlohmann::json slots = nlohmann::json::object();
  int slot = 0;
  for (const char* texture : textures) slots["_Tex" + std::to_string(slot++)] = {{"asset", texture}};
  return nlohmann::json{{"shader", "AlphaTexture"}, {"textures", slots}}.dump();
}

// The bundles every case packs:
//   ui/login   ui/login.mat (using common/atlas and common/font) and ui/login_bg.txt
//   ui/bag     ui/bag.mat (using dep/a, dep/b and dep/c)
//   solo/text  solo/text.txt, no dependencies
//   pick/...   text bundles whose main asset is chosen by name
void WriteStandardSource(const test::ContentSource& source) {
  for (const char* image : {"common/atlas.png", "common/font.png", "dep/a.png", "dep/b.png", "dep/c.png"})
    source.Write(image, test::PngBytes(2, 2));
  source.Write("ui/login.mat", MaterialUsing({"common/atlas.png", "common/font.png"}));
  source.Write("ui/login_bg.txt", "background");
  source.Write("ui/bag.mat", MaterialUsing({"dep/a.png", "dep/b.png", "dep/c.png"}));
  source.Write("solo/text.txt", "packaged");
  // In pick/a and pick/b the file that must not win is listed first and also sorts first ("x/"
  // before "y/", "-" before "."). A search that took the first containing name would return the
  // "substring only" text and fail.
  source.Write("x/pick/a_bg.txt", "a: substring only");
  source.Write("y/pick/a.txt", "a: the main asset");
  source.Write("pick/b-old.txt", "b: substring only");
  source.Write("pick/b.lua.txt", "b: the main asset");
  source.Write("pick/c_only.txt", "c: the only match");
  source.Write("pick/other.txt", "d: no match");
  // Both files of pick/e contain the bundle's name in their path and neither is called e, so only
  // the mainAsset entry in StandardBundles can point to window.txt.
  source.Write("pick/e/a.txt", "e: substring only");
  source.Write("pick/e/window.txt", "e: the declared main asset");
}

// Maps each bundle name to an object with its files. Dependencies are not listed here: they come
// from the textures the two materials name. A case that needs another layout passes its own object
// to Pack.
nlohmann::json StandardBundles() {
  return {{"common/atlas", {{"files", {"common/atlas.png"}}}},
          {"common/font", {{"files", {"common/font.png"}}}},
          {"dep/a", {{"files", {"dep/a.png"}}}},
          {"dep/b", {{"files", {"dep/b.png"}}}},
          {"dep/c", {{"files", {"dep/c.png"}}}},
          {"ui/login", {{"files", {"ui/login.mat", "ui/login_bg.txt"}}}},
          {"ui/bag", {{"files", {"ui/bag.mat"}}}},
          {"solo/text", {{"files", {"solo/text.txt"}}}},
          {"pick/a", {{"files", {"x/pick/a_bg.txt", "y/pick/a.txt"}}}},
          {"pick/b", {{"files", {"pick/b-old.txt", "pick/b.lua.txt"}}}},
          {"pick/c", {{"files", {"pick/c_only.txt"}}}},
          {"pick/d", {{"files", {"pick/other.txt"}}}},
          {"pick/e", {{"files", {"pick/e/a.txt", "pick/e/window.txt"}}, {"mainAsset", "pick/e/window.txt"}}}};
}

// Stands in for the server: "downloads" a bundle by calling `fetch`, after which the open is retried.
class FetchingManager : public AssetBundleManager {
 public:
  // Left empty, the fallback brings nothing, and the retried open fails for the same reason as the
  // first.
  std::function<void(const std::string& name)> fetch;
  // Names in the order the manager asked for them, so a case can check that the fallback ran once
  // and for the right bundle.
  std::vector<std::string> asked;

 protected:
  // The name is taken by value so that the coroutine frame owns its copy. It is recorded before
  // fetch runs, so a fetch that throws still leaves its request in the list; the exception then
  // leaves through the routine to whoever is waiting for it.
  engine::Routine LoadWeb(std::string name) override {
    asked.push_back(name);
    if (fetch) fetch(name);
    co_return;
  }
};

// Empty component that gives a case something to call StartCoroutine on. LoadAllAsync hands back a
// routine that the caller must start, unlike LoadMainAssetAsync, which the cases simply call.
class RoutineHost : public engine::Behaviour {
  ENGINE_COMPONENT(RoutineHost)
};

class AssetBundleManagerTest : public test::PlayerFixture {
 protected:
  // The player reports Linux, yet the folders the helpers below build are named Android; the cases
  // rely on that folder name.
  nlohmann::json PlayerSettings() const override { return {{"platform", "LinuxPlayer"}}; }

  void SetUp() override {
    PlayerFixture::SetUp();
    ResetStatics();
  }
  void TearDown() override {
    // The routines die with the Player, before the manager they refer to.
    PlayerFixture::TearDown();
    // Frees the manager before the next case builds one. It is null in the cases that create their
    // own local manager, and reset does nothing then.
    m_manager.reset();
    ResetStatics();
  }
  // offSet outlives each manager. Without the reset, the case that sets it to 16 could make the
  // next one open its bundles at the wrong position.
  static void ResetStatics() { AssetBundleManager::offSet = 0; }

  // The offset goes into the packed files only. A case that passes one must also set
  // AssetBundleManager::offSet to the same number before Start, or Init cannot open the manifest.
  // The appVer written here becomes a folder of the download path.
  void Pack(nlohmann::json bundles = StandardBundles(), std::uint64_t offset = 0) {
    WriteStandardSource(m_source);
    m_source.Describe({{"appVer", "1.2.0"}, {"offset", offset}, {"bundles", std::move(bundles)}});
    m_source.PackInto(dataPath());
  }
  // Builds the manager, hands it to the fixture and only then calls Init, so it is already owned
  // if Init throws. The reference keeps the concrete type, which lets a case reach the fetch and
  // asked members of FetchingManager.
  template <class Manager = AssetBundleManager>
  Manager& Start() {
    auto manager = std::make_unique<Manager>();
    Manager& made = *manager;
    m_manager = std::move(manager);
    made.Init(false);
    return made;
  }
  // Valid only after Start; before that the pointer is null.
  AssetBundleManager& manager() { return *m_manager; }

  // Path of a bundle as it shipped with the package. Packaged, Patched and Downloaded name the
  // three places a bundle can be opened from, and the cases remove, damage or add files there to
  // steer the choice.
  fs::path Packaged(const std::string& name) const {
    return dataPath() / "StreamingAssets/Android/AssetBundles" / name;
  }
  fs::path Patched(const std::string& name) const { return dataPath() / "Persistent/Android/AssetBundles" / name; }
  // Needs Start first, since the download folder contains the version the manager read: with 1.2.0
  // it is Android/1.2.0/AssetBundles below the persistent data folder.
  fs::path Downloaded(const std::string& name) { return fs::path(manager().assetBundleVersionPath) / name; }
  // Creates the missing parent folders, as neither the patch nor the download folder has to exist
  // yet, and replaces a file that is already there.
  static void Place(const fs::path& from, const fs::path& to) {
    fs::create_directories(to.parent_path());
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  }

  // Lets every open and load under way finish.
  void Settle() {
    // The condition is never true, so the player runs until the limit of 30 is used up. Cases call
    // this before asserting that nothing more happens, such as a second completion or a late open.
    RunUntil([] { return false; }, 30);
  }
  // Not the opposite of NoneOpen: with one bundle of two open, both return false. Use the one that
  // states the whole expected condition.
  bool AllOpen(std::initializer_list<const char*> names) {
    for (const char* name : names)
      if (!manager().bundleLoaded(name)) return false;
    return true;
  }
  bool NoneOpen(std::initializer_list<const char*> names) {
    for (const char* name : names)
      if (manager().bundleLoaded(name)) return false;
    return true;
  }
  size_t InfoCount(std::string_view fragment) { return log().Count(engine::LogType::Info, fragment); }

  test::ContentSource m_source;

 private:
  // Null until Start. It has to outlive the player's routines, which is why TearDown and not the
  // destructor order decides when it goes.
  std::unique_ptr<AssetBundleManager> m_manager;
};

// ---- Construction and start-up -------------------------------------------------------------------

TEST_F(AssetBundleManagerTest, TheContentVersionComesFromThePackageInformation) {
  Pack();
  Start();
  EXPECT_EQ(manager().currentVersion, "1.2.0");
  // The version sits between the platform folder and the bundle folder, so each content version
  // downloads into a folder of its own.
  EXPECT_EQ(manager().assetBundleVersionPath,
            engine::Application::persistentDataPath().string() + "/Android/1.2.0/AssetBundles");
  EXPECT_EQ(ErrorCount("获取当前版本出错"), 0u);
}

struct BadPackageInfo {
  const char* what;
  const char* text;  // nullptr: no file
};

class AssetBundleManagerVersion : public AssetBundleManagerTest,
                                  public ::testing::WithParamInterface<BadPackageInfo> {};

// Only the constructor runs here, with no Pack and no Init, so the file written is the only
// package information there is. With an empty version its folder drops out of the path, which
// leaves the same folder that GetCachedBundlePath returns. Each bad input must log the error
// exactly once.
TEST_P(AssetBundleManagerVersion, AnUnreadableOneLeavesTheVersionEmptyAndThePatchedFolderAsDownloadFolder) {
  if (GetParam().text) dataFolder().Write("StreamingAssets/Android/PackageInfo.txt", GetParam().text);
  AssetBundleManager made;
  EXPECT_EQ(made.currentVersion, "");
  EXPECT_EQ(made.assetBundleVersionPath, AssetBundlePath::GetCachedBundlePath());
  EXPECT_EQ(ErrorCount("获取当前版本出错"), 1u);
}

// A version nested past the depth bound every JSON reader keeps, or a number no double holds.
const std::string kVersionPastTheBound = R"({"appVer": )" + test::NestedArrays(100000) + "}";

// The cases keep bare pointers, so the long text has to be a string at namespace scope: c_str() of
// a temporary would dangle by the time the test reads it. 1e999 is valid JSON syntax but lies
// above the largest double, about 1.8e308.
INSTANTIATE_TEST_SUITE_P(Cases, AssetBundleManagerVersion,
                         ::testing::Values(BadPackageInfo{"NoFile", nullptr}, BadPackageInfo{"NotJson", "{appVer"},
                                           BadPackageInfo{"NoKey", "{\"version\":\"1.0\"}"},
                                           BadPackageInfo{"NotAnObject", "[\"1.0\"]"},
                                           BadPackageInfo{"PastTheDepthBound", kVersionPastTheBound.c_str()},
                                           BadPackageInfo{"NumberNoDoubleHolds", "{\"appVer\": 1e999}"},
                                           // It names a folder: one that could lie elsewhere is no version.
                                           BadPackageInfo{"AFolderAbove", "{\"appVer\":\"../../../escape\"}"},
                                           BadPackageInfo{"TwoFolders", "{\"appVer\":\"1.0/2\"}"},
                                           BadPackageInfo{"ALineBreak", "{\"appVer\":\"1.0\\n\"}"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(AssetBundleManagerTest, InitOpensTheManifestBundleUncounted) {
  Pack();
  Start();
  // The manifest bundle stays registered after Init. Later cases therefore expect a size of 1, not
  // 0, once everything they loaded is closed.
  EXPECT_EQ(manager().assetBundleDic.size(), 1u);
  EXPECT_TRUE(manager().assetBundleDic.contains("AssetBundles"));
  // Found under its own name, which is not lower-case; any other bundle is found by its path in any case.
  EXPECT_TRUE(manager().bundleLoaded("AssetBundles"));
  ASSERT_TRUE(manager().assetsLoaded.has_value());
  EXPECT_EQ(*manager().assetsLoaded, std::vector<std::string>{"AssetBundles"});
  EXPECT_EQ(ErrorCount(""), 0u);
}

TEST_F(AssetBundleManagerTest, AMissingManifestStopsInitWithOneClearErrorAndLaterLoadsAreRefused) {
  Pack();
  // Removed after packing, so the constructor still finds its version and Init is the step that
  // fails.
  fs::remove(Packaged("AssetBundles"));
  AssetBundleManager made;
  try {
    made.Init(false);
    FAIL() << "Init went on without a manifest";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("manifest bundle 'AssetBundles'"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(Packaged("AssetBundles").string()), std::string::npos) << e.what();
  }
  // Drops what the failed Init logged, so that the count below covers the refused load alone.
  log().Clear();
  EXPECT_EQ(made.LoadMainAsset("solo/text"), nullptr);
  EXPECT_EQ(ErrorCount("the manifest is not loaded"), 1u);
}

TEST_F(AssetBundleManagerTest, ADamagedManifestBundleIsAnErrorNamingItsPath) {
  Pack();
  // Half a file still exists and can be found, so this takes the path of a failed open and not
  // that of a missing file.
  fs::resize_file(Packaged("AssetBundles"), fs::file_size(Packaged("AssetBundles")) / 2);
  AssetBundleManager made;
  EXPECT_THROW(made.Init(false), std::runtime_error);
  EXPECT_GE(ErrorCount(Packaged("AssetBundles").string()), 1u);
}

// ---- Counting ------------------------------------------------------------------------------------

TEST_F(AssetBundleManagerTest, EveryLoadCountsTheBundleAndEachDependencyAndEveryUnloadReleasesEach) {
  Pack();
  Start();
  // The two spellings must end up as one name. After both loads ui/login, common/atlas and
  // common/font hold 2 counts each; the first Unload takes each down to 1, which closes nothing.
  ASSERT_NE(manager().LoadMainAsset("UI/Login"), nullptr);
  ASSERT_NE(manager().LoadMainAsset("ui\\login"), nullptr);
  EXPECT_TRUE(AllOpen({"ui/login", "common/atlas", "common/font"}));

  manager().Unload("ui/login", true);
  EXPECT_TRUE(AllOpen({"ui/login", "common/atlas", "common/font"}));
  // Each dependency is down to one count, so releasing it on its own closes it.
  manager().Unload("common/font", true);
  EXPECT_FALSE(manager().bundleLoaded("common/font"));
  EXPECT_TRUE(AllOpen({"ui/login", "common/atlas"}));

  manager().Unload("ui/login", true);
  EXPECT_TRUE(NoneOpen({"ui/login", "common/atlas", "common/font"}));
  EXPECT_EQ(manager().assetBundleDic.size(), 1u);
  // The font's count had gone with its own release: the last one did not reach for it again.
  EXPECT_EQ(ErrorCount("is null"), 0u);
  EXPECT_EQ(ErrorCount(kBalanceError), 0u);
}

TEST_F(AssetBundleManagerTest, TwoLoadsAndTwoUnloadsLeaveNoCountAndEveryBundleClosed) {
  Pack();
  Start();
  // Counts go 1, 2, 1, 0 for the bundle and for both of its dependencies, so the second release is
  // the one that closes all three.
  ASSERT_NE(manager().LoadMainAsset("ui/login"), nullptr);
  ASSERT_NE(manager().LoadMainAsset("ui/login"), nullptr);
  manager().Unload("ui/login", true);
  manager().Unload("ui/login", true);
  EXPECT_TRUE(NoneOpen({"ui/login", "common/atlas", "common/font"}));
  EXPECT_EQ(manager().assetBundleDic.size(), 1u);
  EXPECT_EQ(ErrorCount(kBalanceError), 0u);
  // Nothing is left to release: a third unload finds no count.
  manager().Unload("ui/login", true);
  EXPECT_EQ(ErrorCount("is null"), 0u);
}

TEST_F(AssetBundleManagerTest, ADependencyHeldByAnotherLoadStaysOpenWhenTheFirstIsReleased) {
  Pack();
  Start();
  ASSERT_NE(manager().LoadMainAsset("ui/login"), nullptr);
  // common/atlas now holds 2 counts, one as a dependency of ui/login and one of its own, while
  // common/font holds 1. Releasing ui/login leaves 1 and 0.
  ASSERT_NE(manager().LoadMainAsset("common/atlas"), nullptr);
  manager().Unload("ui/login", true);
  EXPECT_TRUE(NoneOpen({"ui/login", "common/font"}));
  EXPECT_TRUE(manager().bundleLoaded("common/atlas"));
  EXPECT_EQ(ErrorCount(kBalanceError), 0u);
}

TEST_F(AssetBundleManagerTest, ClosingABundleTakesTheAssetsLoadedFromItWithIt) {
  Pack();
  Start();
  const std::shared_ptr<engine::Object> asset = manager().LoadMainAsset("solo/text");
  ASSERT_NE(asset, nullptr);
  manager().Unload("solo/text", false);
  // The shared_ptr still keeps the C++ object in memory, but the engine counts the asset as
  // destroyed. Code that holds an asset past Unload must ask IsAlive, as a null check would not
  // notice.
  EXPECT_FALSE(asset->IsAlive());
}

TEST_F(AssetBundleManagerTest, UnloadNormalisesTheNameLikeTheLoads) {
  Pack();
  Start();
  ASSERT_NE(manager().LoadMainAsset("ui/login"), nullptr);
  manager().Unload("UI\\LOGIN", true);
  EXPECT_TRUE(NoneOpen({"ui/login", "common/atlas", "common/font"}));
}

TEST_F(AssetBundleManagerTest, AnUncountedBundleReleasesNothingAndUnbalancedCountsAreReported) {
  Pack();
  Start();
  // LoadAll opens the bundle and its dependencies without counting them. The Unload that follows
  // finds no count to take down, so it closes nothing and reports the imbalance instead.
  ASSERT_NE(manager().LoadAll("ui/login"), nullptr);
  manager().Unload("ui/login", true);
  EXPECT_TRUE(AllOpen({"ui/login", "common/atlas", "common/font"}));
  EXPECT_EQ(ErrorCount(std::string(kBalanceError) + "0   4"), 1u);
}

// ---- The main asset ------------------------------------------------------------------------------

struct MainAssetCase {
  const char* what;
  const char* bundle;
  const char* text;  // nullptr: no main asset
};

class AssetBundleManagerMainAsset : public AssetBundleManagerTest,
                                    public ::testing::WithParamInterface<MainAssetCase> {};

TEST_P(AssetBundleManagerMainAsset, IsTheAssetNamedLikeTheBundleAndAContainingNameOnlyAsTheLastResort) {
  Pack();
  Start();
  const std::shared_ptr<engine::Object> asset = manager().LoadMainAsset(GetParam().bundle);
  // A null text means the load itself must fail, with one error naming the bundle. Returning here
  // also keeps the null pointer out of the string comparison below, where it would be undefined
  // behaviour.
  if (!GetParam().text) {
    EXPECT_EQ(asset, nullptr);
    EXPECT_EQ(ErrorCount(std::string(GetParam().bundle) + " Load Failed"), 1u);
    return;
  }
  EXPECT_EQ(TextOf(asset), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, AssetBundleManagerMainAsset,
                         ::testing::Values(MainAssetCase{"PathEndsWithTheName", "pick/a", "a: the main asset"},
                                           MainAssetCase{"NameLessSeveralExtensions", "pick/b", "b: the main asset"},
                                           MainAssetCase{"ContainingNameAsLastResort", "pick/c", "c: the only match"},
                                           MainAssetCase{"NoMatch", "pick/d", nullptr},
                                           MainAssetCase{"DeclaredByTheBundle", "pick/e",
                                                         "e: the declared main asset"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(AssetBundleManagerTest, TheMainAssetOfABundleIsNotAnAssetWhoseNameMerelyStartsLikeIt) {
  Pack();
  Start();
  // ui/login_bg.txt contains "ui/login" as well. If it were picked, the cast to Material would
  // give null and the assertion would stop the case.
  const auto material = std::dynamic_pointer_cast<engine::Material>(manager().LoadMainAsset("ui/login"));
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->name(), "login");
}

// ---- Files ---------------------------------------------------------------------------------------

struct FileChoiceCase {
  const char* what;
  bool downloaded;
  bool patched;
  const char* text;
};

class AssetBundleManagerFileChoice : public AssetBundleManagerTest,
                                     public ::testing::WithParamInterface<FileChoiceCase> {};

TEST_P(AssetBundleManagerFileChoice, PrefersTheDownloadThenThePatchThenThePackage) {
  Pack();
  // Two other builds of solo/text, packed elsewhere, as a download and a patch would bring them.
  test::TempFolder downloadBuild("download-build"), patchBuild("patch-build");
  // All builds use the same bundle name and asset path and differ only in the text, so the text
  // that is loaded tells which file was opened.
  for (auto [folder, text] : {std::pair{&downloadBuild, "downloaded"}, std::pair{&patchBuild, "patched"}}) {
    test::ContentSource other;
    other.Write("solo/text.txt", text);
    other.Describe({{"bundles", {{"solo/text", {{"files", {"solo/text.txt"}}}}}}});
    other.PackInto(folder->path());
  }
  // Comes before the files are placed because Downloaded asks the manager for its folder. The
  // bundle itself is looked up at the load, so files added after Init still count.
  Start();
  const fs::path built = fs::path("StreamingAssets/Android/AssetBundles/solo/text");
  if (GetParam().downloaded) Place(downloadBuild.path() / built, Downloaded("solo/text"));
  if (GetParam().patched) Place(patchBuild.path() / built, Patched("solo/text"));

  EXPECT_EQ(TextOf(manager().LoadMainAsset("solo/text")), GetParam().text);
}

// The packaged file is present in every row. With both others the download wins, with only the
// patch the patch wins, and with neither the package is used.
INSTANTIATE_TEST_SUITE_P(Cases, AssetBundleManagerFileChoice,
                         ::testing::Values(FileChoiceCase{"All", true, true, "downloaded"},
                                           FileChoiceCase{"PatchAndPackage", false, true, "patched"},
                                           FileChoiceCase{"DownloadAndPackage", true, false, "downloaded"},
                                           FileChoiceCase{"PackageOnly", false, false, "packaged"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(AssetBundleManagerTest, EveryOpenPassesTheOffsetAndAWrongOneIsAnErrorNamingTheBundleAndPath) {
  Pack(StandardBundles(), 16);
  // Set before Start because Init already opens the manifest with it. The synchronous and the
  // asynchronous load below then show that both ways of opening use it.
  AssetBundleManager::offSet = 16;
  Start();
  EXPECT_EQ(TextOf(manager().LoadMainAsset("solo/text")), "packaged");
  bool done = false;
  manager().LoadMainAssetAsync("pick/c", [&](std::shared_ptr<engine::Object> asset) { done = asset != nullptr; });
  EXPECT_TRUE(RunUntil([&] { return done; }));

  // The files were packed with 16, so opening at 0 must fail. pick/a is used because it has not
  // been opened yet; solo/text is open already and would not touch its file again.
  AssetBundleManager::offSet = 0;
  log().Clear();
  EXPECT_EQ(manager().LoadMainAsset("pick/a"), nullptr);
  EXPECT_EQ(ErrorCount("error LoadSingle:pick/a"), 1u);
  EXPECT_EQ(ErrorCount("'pick/a' at " + Packaged("pick/a").string()), 1u);
}

TEST_F(AssetBundleManagerTest, ATruncatedBundleIsAnErrorNamingTheBundleAndPath) {
  Pack();
  Start();
  // Cut after Init but before the first load, so the manifest still lists the bundle and the
  // damage is met when it is opened.
  fs::resize_file(Packaged("solo/text"), fs::file_size(Packaged("solo/text")) - 30);
  EXPECT_EQ(manager().LoadMainAsset("solo/text"), nullptr);
  EXPECT_EQ(ErrorCount("'solo/text' at " + Packaged("solo/text").string()), 1u);
  EXPECT_EQ(ErrorCount("error LoadSingle:solo/text"), 1u);
}

TEST_F(AssetBundleManagerTest, NamesThatWouldLeaveTheBundleFolderAreRefused) {
  Pack();
  Start();
  EXPECT_EQ(manager().LoadMainAsset("../../Persistent/x"), nullptr);
  EXPECT_EQ(manager().LoadAll("/etc/passwd"), nullptr);
  std::string failed;
  manager().LoadMainAssetAsync(
      "..\\x", [](std::shared_ptr<engine::Object>) { FAIL(); }, {}, [&](const std::string& name) { failed = name; });
  // Checked without running the player: the failure callback is called before LoadMainAssetAsync
  // returns. It receives the normalised name, so the backslash of the request has become a slash.
  EXPECT_EQ(failed, "../x");
  EXPECT_EQ(ErrorCount("refused the bundle name"), 3u);
  // A refused name leaves no entry behind; only the manifest is registered.
  EXPECT_EQ(manager().assetBundleDic.size(), 1u);
}

// ---- Failed synchronous opens --------------------------------------------------------------------

TEST_F(AssetBundleManagerTest, AFailedSynchronousOpenStartsAnUncountedBackgroundOpenThroughTheWebFallback) {
  Pack();
  auto& fetching = Start<FetchingManager>();
  // fetch stays empty here, so the background open asks the fallback once, tries again, and gives
  // up with the Info message awaited below. Removing the file after Start keeps the bundle in the
  // manifest with its dependencies.
  fs::remove(Packaged("ui/login"));

  EXPECT_EQ(manager().LoadMainAsset("ui/login"), nullptr);
  EXPECT_EQ(ErrorCount("error LoadSingle:ui/login"), 1u);
  ASSERT_TRUE(RunUntil([&] { return InfoCount("Failed to load AssetBundle!ui/login") == 1; }));
  EXPECT_EQ(fetching.asked, std::vector<std::string>{"ui/login"});
  EXPECT_EQ(InfoCount("LoadWeb:ui/login"), 1u);

  // The caller releases what its load counted, and that is everything there is.
  manager().Unload("ui/login", true);
  EXPECT_TRUE(NoneOpen({"common/atlas", "common/font"}));
  EXPECT_EQ(manager().assetBundleDic.size(), 1u);
}

TEST_F(AssetBundleManagerTest, ABundleFetchedByTheBackgroundOpenIsOpenedFromTheDownloadFolder) {
  Pack();
  auto& fetching = Start<FetchingManager>();
  const fs::path stash = dataPath() / "stash";
  // Moved aside rather than deleted, so that fetch can bring the same file back as a download.
  fs::rename(Packaged("solo/text"), stash);
  fetching.fetch = [&](const std::string& name) { Place(stash, Downloaded(name)); };

  EXPECT_EQ(manager().LoadMainAsset("solo/text"), nullptr);
  ASSERT_TRUE(RunUntil([&] { return manager().bundleLoaded("solo/text"); }));
  // The first load returned null but had counted the bundle, and this one makes it 2. That is why
  // two unloads follow and the balance message must stay away.
  EXPECT_EQ(TextOf(manager().LoadMainAsset("solo/text")), "packaged");
  manager().Unload("solo/text", true);
  manager().Unload("solo/text", true);
  EXPECT_FALSE(manager().bundleLoaded("solo/text"));
  EXPECT_EQ(ErrorCount(kBalanceError), 0u);
}

TEST_F(AssetBundleManagerTest, AWebFallbackThatThrowsStillFailsTheRequestsWaitingForTheBundle) {
  Pack();
  auto& fetching = Start<FetchingManager>();
  fs::remove(Packaged("solo/text"));
  // The exception leaves the fallback routine in the middle of the open. The waiting request must
  // still get its failure callback, or it would hang until RunUntil gives up, and the message must
  // be logged once.
  fetching.fetch = [](const std::string&) { throw std::runtime_error("no network"); };
  std::string failed;
  manager().LoadMainAssetAsync(
      "solo/text", [](std::shared_ptr<engine::Object>) { FAIL(); }, {},
      [&](const std::string& name) { failed = name; });
  ASSERT_TRUE(RunUntil([&] { return !failed.empty(); }));
  EXPECT_EQ(failed, "solo/text");
  EXPECT_EQ(ErrorCount("no network"), 1u);
}

// ---- Asynchronous loads --------------------------------------------------------------------------

TEST_F(AssetBundleManagerTest, ProgressRisesWithEachOpenAndTheCompletionFollowsTheLastStep) {
  Pack();
  Start();
  std::vector<float> progress;
  std::vector<std::string> events;
  manager().LoadMainAssetAsync(
      "ui/bag",
      [&](std::shared_ptr<engine::Object> asset) { events.push_back("success:" + (asset ? asset->name() : "")); },
      [&](float p) {
        progress.push_back(p);
        if (p == 1.0f) events.push_back("progress 1");
      });
  ASSERT_TRUE(RunUntil([&] { return events.size() == 2; }));
  // ui/bag and its three dependencies make 4 opens, so each adds a quarter. Quarters are exact in
  // binary, which makes comparing floats with == reliable here and in the callback above.
  EXPECT_EQ(progress, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_EQ(events, (std::vector<std::string>{"progress 1", "success:bag"}));
  EXPECT_TRUE(AllOpen({"ui/bag", "dep/a", "dep/b", "dep/c"}));
}

TEST_F(AssetBundleManagerTest, ARequestWhoseBundlesAreAllOpenCompletesInItsFirstStepWithoutProgress) {
  Pack();
  Start();
  // Opens all three bundles without counts, so the request below finds nothing left to wait for.
  ASSERT_NE(manager().LoadAll("ui/login"), nullptr);
  bool completed = false;
  int progressCalls = 0;
  auto* host = engine::GameObject::Create("host")->AddComponent<RoutineHost>();
  // The routine is started on a host and checked right after, with no RunUntil in between:
  // StartCoroutine runs the first step before it returns, and the completion has to fall in that
  // step.
  host->StartCoroutine(manager().LoadAllAsync(
      "ui/login", [&] { completed = true; }, [&](float) { ++progressCalls; }));
  EXPECT_TRUE(completed);
  EXPECT_EQ(progressCalls, 0);
  // It counted: one release closes the three bundles LoadAll left uncounted.
  manager().Unload("ui/login", true);
  EXPECT_TRUE(NoneOpen({"ui/login", "common/atlas", "common/font"}));
}

TEST_F(AssetBundleManagerTest, RequestsSharingBundlesJoinTheOpensUnderWayAndAllComplete) {
  Pack();
  Start();
  int login = 0, again = 0, atlas = 0;
  // Adds 1 only for an asset that is not null, so a sum of 3 means three successes. The separate
  // counters, read again after Settle, catch a request that completes twice.
  manager().LoadMainAssetAsync("ui/login", [&](std::shared_ptr<engine::Object> asset) { login += asset != nullptr; });
  manager().LoadMainAssetAsync("UI/Login", [&](std::shared_ptr<engine::Object> asset) { again += asset != nullptr; });
  manager().LoadMainAssetAsync("common/atlas", [&](std::shared_ptr<engine::Object> a) { atlas += a != nullptr; });
  ASSERT_TRUE(RunUntil([&] { return login + again + atlas == 3; }));
  Settle();
  EXPECT_EQ(login, 1);
  EXPECT_EQ(again, 1);
  EXPECT_EQ(atlas, 1);
  // Each bundle was opened once: a second open would have been refused by the engine.
  EXPECT_EQ(ErrorCount("already loaded"), 0u);
  // Four entries: the manifest, ui/login, common/atlas and common/font. A bundle opened for
  // several requests is listed once.
  EXPECT_EQ(manager().assetsLoaded->size(), 4u);

  // The three requests left 2 counts on ui/login, 3 on common/atlas and 2 on common/font. Two
  // releases of ui/login leave 0, 1 and 0, and the last one closes the atlas.
  for (const char* name : {"ui/login", "ui/login", "common/atlas"}) manager().Unload(name, true);
  EXPECT_TRUE(NoneOpen({"ui/login", "common/atlas", "common/font"}));
  EXPECT_EQ(ErrorCount(kBalanceError), 0u);
}

TEST_F(AssetBundleManagerTest, ABundleReleasedWhileItsOpenIsUnderWayClosesWhenTheOpenLands) {
  Pack();
  Start();
  int completions = 0;
  // Success and failure add to the same counter: the case does not fix which one a released
  // request gets, only that it gets exactly one.
  manager().LoadMainAssetAsync(
      "ui/login", [&](std::shared_ptr<engine::Object>) { ++completions; }, {},
      [&](const std::string&) { ++completions; });
  // Released before any open has landed, as a superseded scene load does.
  manager().Unload("ui/login", true);
  ASSERT_TRUE(RunUntil([&] { return completions == 1; }));
  Settle();
  EXPECT_TRUE(NoneOpen({"ui/login", "common/atlas", "common/font"}));
  EXPECT_EQ(manager().assetBundleDic.size(), 1u);

  // A load that counts the bundle again while its open is under way keeps it.
  int loaded = 0;
  // The count of ui/login goes 1, 0, 1 before an open has landed. What counts is its value at
  // landing: at 1 the bundle stays open and both requests succeed, and the single Unload at the
  // end closes it.
  manager().LoadMainAssetAsync("ui/login", [&](std::shared_ptr<engine::Object> a) { loaded += a != nullptr; });
  manager().Unload("ui/login", true);
  manager().LoadMainAssetAsync("ui/login", [&](std::shared_ptr<engine::Object> a) { loaded += a != nullptr; });
  ASSERT_TRUE(RunUntil([&] { return loaded == 2; }));
  Settle();
  EXPECT_TRUE(manager().bundleLoaded("ui/login"));
  manager().Unload("ui/login", true);
  EXPECT_TRUE(NoneOpen({"ui/login", "common/atlas", "common/font"}));
}

TEST_F(AssetBundleManagerTest, AFailedDependencyFailsEveryRequestWaitingForItOnceAndKeepsTheirCounts) {
  Pack();
  Start();
  const fs::path stash = dataPath() / "stash";
  // Moved after Start, so the manifest still names common/font as a dependency and the requests
  // wait for an open that cannot succeed.
  fs::rename(Packaged("common/font"), stash);
  std::vector<std::string> failures;
  int successes = 0;
  for (const char* path : {"ui/login", "ui/login"})
    manager().LoadMainAssetAsync(
        path, [&](std::shared_ptr<engine::Object>) { ++successes; }, [](float) {},
        [&](const std::string& name) { failures.push_back(name); });
  ASSERT_TRUE(RunUntil([&] { return failures.size() == 2; }));
  Settle();
  // The callback receives the name of the bundle that failed, not of the one requested. Both
  // requests waited for the same open, so the failure is logged once but reported to each of them.
  EXPECT_EQ(failures, (std::vector<std::string>{"common/font", "common/font"}));
  EXPECT_EQ(InfoCount("Failed to load AssetBundle!common/font"), 1u);

  // A later request that opens the bundle does not bring the failed ones back.
  fs::rename(stash, Packaged("common/font"));
  bool later = false;
  manager().LoadMainAssetAsync("ui/login", [&](std::shared_ptr<engine::Object> asset) { later = asset != nullptr; });
  ASSERT_TRUE(RunUntil([&] { return later; }));
  Settle();
  EXPECT_EQ(successes, 0);
  EXPECT_EQ(failures.size(), 2u);

  // The failed requests' counts are their callers' to release.
  for (int i = 0; i < 3; ++i) manager().Unload("ui/login", true);
  EXPECT_TRUE(NoneOpen({"ui/login", "common/atlas", "common/font"}));
  EXPECT_EQ(ErrorCount(kBalanceError), 0u);
}

TEST_F(AssetBundleManagerTest, AMissingMainAssetFailsTheAsynchronousRequest) {
  Pack();
  Start();
  std::string failed;
  bool succeeded = false;
  // The bundle pick/d opens without trouble; it just holds no asset that matches its name. A
  // request must treat that as a failure and not succeed with a null asset.
  manager().LoadMainAssetAsync(
      "pick/d", [&](std::shared_ptr<engine::Object>) { succeeded = true; }, {},
      [&](const std::string& name) { failed = name; });
  ASSERT_TRUE(RunUntil([&] { return !failed.empty(); }));
  EXPECT_EQ(failed, "pick/d");
  EXPECT_FALSE(succeeded);
  EXPECT_EQ(ErrorCount("pick/d Load Failed"), 1u);
}

TEST_F(AssetBundleManagerTest, ASynchronousLoadTakesOverTheAsynchronousOpenOfTheSameBundle) {
  Pack();
  Start();
  std::shared_ptr<engine::Object> fromAsync;
  manager().LoadMainAssetAsync("ui/login", [&](std::shared_ptr<engine::Object> asset) { fromAsync = asset; });
  // Called while the asynchronous open is still under way. It must finish that open itself and
  // return the asset at once, as opening the file a second time would be refused.
  const std::shared_ptr<engine::Object> fromSync = manager().LoadMainAsset("ui/login");
  ASSERT_NE(fromSync, nullptr);
  ASSERT_TRUE(RunUntil([&] { return fromAsync != nullptr; }));
  Settle();
  // The same object, not just an equal one: both requests read from the one open bundle. Each of
  // them counted, so two unloads follow.
  EXPECT_EQ(fromAsync, fromSync);
  EXPECT_EQ(ErrorCount("already loaded"), 0u);
  EXPECT_EQ(ErrorCount("error LoadSingle"), 0u);

  manager().Unload("ui/login", true);
  manager().Unload("ui/login", true);
  EXPECT_TRUE(NoneOpen({"ui/login", "common/atlas", "common/font"}));
  EXPECT_EQ(ErrorCount(kBalanceError), 0u);
}

TEST_F(AssetBundleManagerTest, CallbacksOfTheRegistrationWalkMayLoadAndUnloadBundles) {
  Pack();
  Start();
  int first = 0, second = 0, third = 0;
  auto* host = engine::GameObject::Create("host")->AddComponent<RoutineHost>();
  // Both wait for common/atlas and common/font; the first one's completion closes its bundles again,
  // loads another synchronously and starts a third request while the walk is on.
  host->StartCoroutine(manager().LoadAllAsync("ui/login", [&] {
    // At this point ui/login and common/atlas hold 1 count and common/font 2, the second one from
    // the other request. The Unload closes the first two and leaves the font open for that
    // request, while the new request below has to open the atlas again.
    ++first;
    manager().Unload("ui/login", true);
    EXPECT_NE(manager().LoadMainAsset("solo/text"), nullptr);
    manager().LoadMainAssetAsync("common/atlas",
                                 [&](std::shared_ptr<engine::Object> asset) { third += asset != nullptr; });
  }));
  host->StartCoroutine(manager().LoadAllAsync("common/font", [&] { ++second; }));
  ASSERT_TRUE(RunUntil([&] { return first && second && third; }));
  Settle();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(third, 1);
}

TEST_F(AssetBundleManagerTest, AThrowingCallbackDoesNotKeepTheOtherRequestsFromCompleting) {
  Pack();
  Start();
  bool other = false;
  auto* host = engine::GameObject::Create("host")->AddComponent<RoutineHost>();
  // Started before the healthy request for the same bundle, so its exception is thrown while the
  // other one is still waiting. The error must be logged and the next completion must still run.
  host->StartCoroutine(manager().LoadAllAsync("solo/text", [] { throw std::runtime_error("script error"); }));
  host->StartCoroutine(manager().LoadAllAsync("solo/text", [&] { other = true; }));
  ASSERT_TRUE(RunUntil([&] { return other; }));
  EXPECT_EQ(ErrorCount("script error"), 1u);
}

// ---- The load list -------------------------------------------------------------------------------

TEST_F(AssetBundleManagerTest, StopAssetsLoadDropsTheListOfRegisteredBundles) {
  Pack();
  Start();
  ASSERT_NE(manager().LoadMainAsset("solo/text"), nullptr);
  // Bundles are listed in the order they were registered, with the manifest first.
  EXPECT_EQ(*manager().assetsLoaded, (std::vector<std::string>{"AssetBundles", "solo/text"}));
  manager().StopAssetsLoad();
  EXPECT_FALSE(manager().assetsLoaded.has_value());
  EXPECT_NE(manager().LoadMainAsset("ui/login"), nullptr);
  // Loading goes on working after StopAssetsLoad, but a later registration does not bring the list
  // back. Code that reads assetsLoaded must check has_value first.
  EXPECT_FALSE(manager().assetsLoaded.has_value());
}

}  // namespace
