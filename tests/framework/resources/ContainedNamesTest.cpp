// Names from outside (the scripts' requests, the manifest, the package information, the load records,
// the version texts) against the loopback update server, with the data folder inside a folder of the
// test's own: whatever the names say, nothing beside the data folder is touched, nothing is fetched for
// them, and inside the data folder only what should change does.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/AssetBundle.h"
#include "framework/core/CoroutineHelper.h"
#include "framework/resources/AssetBundleManager.h"
#include "framework/resources/AsyncLoadSupport.h"
#include "framework/resources/UpdateTestSupport.h"
#include "tools/bundle-pack/PackFiles.h"
#include "tools/bundle-pack/Packer.h"

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

// Five folders up from the version download folder (data/Persistent/Android/<version>/AssetBundles):
// the folder that holds the data folder.
constexpr const char* kEscape = "../../../../../escape_dir/owned";

// The relative paths that differ between two trees: added, removed or changed.
std::vector<std::string> Changes(const Files& before, const Files& after) {
  std::vector<std::string> changed;
  for (const auto& [path, bytes] : before)
    if (const auto found = after.find(path); found == after.end() || found->second != bytes) changed.push_back(path);
  for (const auto& [path, bytes] : after)
    if (!before.contains(path)) changed.push_back(path);
  std::sort(changed.begin(), changed.end());
  return changed;
}

engine::Routine Ended(engine::Routine routine, std::shared_ptr<bool> ended) {
  co_await std::move(routine);
  *ended = true;
}

class ContainedNamesTest : public test::UpdateTest {
 protected:
  bool NestsDataFolder() const override { return true; }

  void SetUp() override {
    UpdateTest::SetUp();
    ApplicationSettings::webPath.clear();
    // What a server hands out for a name that climbed out of its folder: the address loses its dots on
    // the way, so every such name ends here.
    server().Route("/escape_dir/owned", {.body = "owned"});
  }
  void TearDown() override {
    UpdateTest::TearDown();
    m_manager.reset();
  }

  Files Outer() const { return test::Tree(outerPath()); }
  // `path` below the data folder, as Changes names it.
  static std::string InData(const std::string& path) { return "data/" + path; }

  // The bundle manager of one start.
  AssetBundleManager& Start() {
    m_manager = std::make_unique<AssetBundleManager>();
    m_manager->Init(false);
    return *m_manager;
  }
  AssetBundleManager& manager() { return *m_manager; }

  // Runs a routine of the manager on the routine host to its end.
  bool Run(engine::Routine routine) {
    auto ended = std::make_shared<bool>(false);
    CoroutineHelper::Instance()->StartCoroutine(Ended(std::move(routine), ended));
    return PumpUntil([&] { return *ended; });
  }
  // Runs LoadMainAssetAsync to its end: the main asset's text, or "" when the request failed.
  std::string LoadAsync(const std::string& name) {
    return test::LoadMainAssetText(manager(), name, [this](const auto& done) { return PumpUntil(done); });
  }
  // The route of a bundle under the single-bundle folder of the server.
  std::string WebRoute(const std::string& name) {
    return AssetBundlePath::Join({AssetBundlePath::GetWebUrl(), name}).substr(server().Url("").size());
  }
  std::vector<std::string> RequestedPaths() {
    std::vector<std::string> paths;
    for (const auto& request : server().Requests()) paths.push_back(request.path);
    return paths;
  }

  std::unique_ptr<AssetBundleManager> m_manager;
};

TEST_F(ContainedNamesTest, NamesTheScriptsAskForNeverReachAFileOrTheServer) {
  Start();
  const Files before = Outer();
  const std::vector<std::string> names = {kEscape, "..\\..\\..\\..\\..\\escape_dir\\owned", "/tmp/escape_dir/owned",
                                          "ui/a/../../../../../../escape_dir/owned", "ui/a\n"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    log().Clear();
    EXPECT_EQ(manager().LoadMainAsset(name), nullptr);
    EXPECT_EQ(manager().LoadAll(name), nullptr);
    EXPECT_EQ(LoadAsync(name), "");
    EXPECT_TRUE(Run(manager().LoadAllAsync(name, [] {})));
    EXPECT_TRUE(Run(manager().DownAsset(name)));
    EXPECT_EQ(ErrorCount("refused the bundle name"), 5u);
  }
  EXPECT_EQ(RequestedPaths(), std::vector<std::string>{});
  EXPECT_EQ(Changes(before, Outer()), std::vector<std::string>{});
  EXPECT_EQ(manager().assetBundleDic.size(), 1u);
}

// A persistent manifest that names a bundle outside is one the client cannot start from: it goes aside
// with its content and the installed version, and the shipped content runs. A packaged one stops the
// start, naming the record.
TEST_F(ContainedNamesTest, AManifestNamingABundleOutsideTheFolderIsRefusedNamingTheRecord) {
  struct Case {
    const char* what;
    bool persistent;
    engine::bundle::ManifestRecord record;
    std::string at;
  };
  const std::vector<Case> cases = {
      {"a persistent one, by a dependency", true, {"ui/a", "h", {kEscape}, {kEscape}}, "/bundles/0"},
      {"a persistent one, by a bundle's name", true, {kEscape, "h", {}, {}}, "/bundles/0/name"},
      {"the packaged one, by a dependency", false, {"ui/a", "h", {kEscape}, {kEscape}}, "/bundles/0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dataPath() / "Persistent");
    const fs::path shipped = dataPath() / "StreamingAssets/Android/AssetBundles/AssetBundles";
    const std::string shippedBytes = test::ReadText(shipped);
    const std::vector<std::uint8_t> hostile = bundlepack::ManifestArchive({c.record, {"ui/keep", "h", {}, {}}});
    const fs::path placed = c.persistent ? Bundles() / "AssetBundles" : shipped;
    bundlepack::WriteFileAtomically(placed, hostile);
    if (c.persistent) {
      dataFolder().Write("Persistent/Android/UpdateVersion.txt", NextVersion());
      dataFolder().Write("Persistent/Android/AssetBundles/ui/a", "patched");
    }
    const Files before = Outer();
    log().Clear();
    // A new start: the last one's bundles are closed.
    m_manager.reset();
    engine::AssetBundle::UnloadAllAssetBundles(true);

    if (c.persistent) {
      Start();
      EXPECT_EQ(LoadAsync("ui/a"), "first");
      const std::string aside = "data/Persistent/Android/";
      EXPECT_EQ(Changes(before, Outer()),
                (std::vector<std::string>{aside + "AssetBundles.bad/AssetBundles", aside + "AssetBundles.bad/ui/a",
                                          aside + "AssetBundles/AssetBundles", aside + "AssetBundles/ui/a",
                                          aside + "UpdateVersion.txt", aside + "UpdateVersion.txt.bad"}));
      EXPECT_EQ(ErrorCount("so the client starts from the shipped content"), 1u);
    } else {
      m_manager = std::make_unique<AssetBundleManager>();
      EXPECT_THROW(m_manager->Init(false), std::runtime_error);
      EXPECT_EQ(Changes(before, Outer()), std::vector<std::string>{});
      bundlepack::WriteFileAtomically(shipped, shippedBytes);
    }
    EXPECT_EQ(ErrorCount(c.at + ": "), 1u);
    EXPECT_EQ(ErrorCount("could leave the bundle folder"), 1u);
    EXPECT_EQ(RequestedPaths(), std::vector<std::string>{});
  }
}

TEST_F(ContainedNamesTest, AnAppVerThatCouldLeaveTheFolderLeavesDownloadsInThePatchedFolder) {
  dataFolder().Write("StreamingAssets/Android/PackageInfo.txt", R"({"appVer": "../../../escape_dir"})");
  const fs::path packaged = dataPath() / "StreamingAssets/Android/AssetBundles/ui/keep";
  const std::string bytes = test::ReadText(packaged);
  fs::remove(packaged);
  Start();
  EXPECT_EQ(manager().currentVersion, "");
  EXPECT_EQ(ErrorCount("获取当前版本出错"), 1u);
  server().Route(WebRoute("ui/keep"), {.body = bytes});
  const Files before = Outer();
  EXPECT_EQ(LoadAsync("ui/keep"), "keep");
  EXPECT_EQ(Changes(before, Outer()), std::vector<std::string>{"data/Persistent/Android/AssetBundles/ui/keep"});
}

TEST_F(ContainedNamesTest, LoadRecordNamesThatCouldLeaveTheFolderAreDropped) {
  dataFolder().Write("Persistent/LoadedAssets.txt", nlohmann::json({kEscape, "ui/a"}).dump());
  dataFolder().Write("Persistent/WebLoadedAssets.txt", nlohmann::json({"ui/keep", "ui\\..\\..\\x"}).dump());
  const Files before = Outer();
  m_manager = std::make_unique<AssetBundleManager>();
  m_manager->Init(true);
  manager().SaveRecord();
  EXPECT_EQ(Changes(before, Outer()),
            (std::vector<std::string>{"data/Persistent/LoadedAssets.txt", "data/Persistent/WebLoadedAssets.txt"}));
  EXPECT_EQ(test::ReadText(dataPath() / "Persistent/LoadedAssets.txt"), R"(["ui/a","AssetBundles"])");
  EXPECT_EQ(test::ReadText(dataPath() / "Persistent/WebLoadedAssets.txt"), R"(["ui/keep"])");
  EXPECT_EQ(ErrorCount("that could leave the bundle folders"), 2u);
}

// A version's MD5 text becomes part of the archive's address and of its file name.
TEST_F(ContainedNamesTest, VersionTextsThatCouldLeaveTheFolderFetchNothingButTheVersion) {
  struct Case {
    const char* what;
    std::string installed;
    std::string published;
  };
  const std::vector<Case> cases = {
      {"published", FirstVersion(), std::string(kEscape) + "&9"},
      {"installed", std::string(kEscape) + "&1", NextVersion()},
      {"installed, with a line break", "ab\ncd&1", NextVersion()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dataFolder().Write("Persistent/Android/UpdateVersion.txt", c.installed);
    server().Route(VersionRoute(), {.body = c.published});
    const size_t earlier = server().Requests().size();
    const Files before = Outer();
    log().Clear();
    EXPECT_EQ(RunCheck(), 1);
    EXPECT_EQ(ErrorCount("Update Error!refused the MD5 text"), 1u);
    const std::vector<std::string> paths = RequestedPaths();
    EXPECT_EQ(std::vector<std::string>(paths.begin() + static_cast<std::ptrdiff_t>(earlier), paths.end()),
              std::vector<std::string>{VersionRoute()});
    EXPECT_EQ(Changes(before, Outer()), std::vector<std::string>{});
  }
}

}  // namespace
