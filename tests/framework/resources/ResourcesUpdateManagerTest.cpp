#include "framework/resources/ResourcesUpdateManager.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/content/AssetBundleManifest.h"
#include "engine/content/Assets.h"
#include "framework/resources/AssetBundleManager.h"
#include "framework/resources/HttpClientDownload.h"
#include "framework/resources/PackageBuildInfo.h"
#include "framework/resources/ResourcesUpdateHelper.h"
#include "framework/resources/UpdateTestSupport.h"
#include "framework/resources/ZipFileCompression.h"
#include "support/ProcessReset.h"
#include "tools/bundle-pack/PackFiles.h"
#include "tools/bundle-pack/Packer.h"

namespace {

namespace fs = std::filesystem;
using test::ReadText;
using test::Tree;

// While it lives, the calling thread honours file modes even when it runs as root: the overrides of
// read, write and search permission leave its effective capabilities (which are per thread).
class FileModesHonoured {
 public:
  FileModesHonoured() {
    m_saved = syscall(SYS_capget, &m_header, m_caps) == 0;
    if (!m_saved) return;
    __user_cap_data_struct lowered[2] = {m_caps[0], m_caps[1]};
    lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    syscall(SYS_capset, &m_header, lowered);
  }
  ~FileModesHonoured() {
    if (m_saved) syscall(SYS_capset, &m_header, m_caps);
  }
  FileModesHonoured(const FileModesHonoured&) = delete;
  FileModesHonoured& operator=(const FileModesHonoured&) = delete;

 private:
  __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct m_caps[2]{};
  bool m_saved = false;
};

class ResourcesUpdateManagerTest : public test::UpdateTest {
 protected:
  std::vector<std::string> RequestedPaths() {
    std::vector<std::string> paths;
    for (const auto& request : server().Requests()) paths.push_back(request.path);
    return paths;
  }
  void InstallFirstVersion() { dataFolder().Write("Persistent/Android/UpdateVersion.txt", FirstVersion()); }

  // The patch to the next version with one of its bundles replaced by `bytes`, into a tree of its own.
  // With `also` set, that bundle gets the same bytes.
  bundlepack::PatchResult MakeBadPatch(const std::string& bundle, const std::vector<std::uint8_t>& bytes,
                                       const std::string& also = {}) {
    m_bad = std::make_unique<test::TempFolder>("update-bad");
    fs::copy(m_next.path(), m_bad->path() / "next", fs::copy_options::recursive);
    for (const std::string& name : {bundle, also})
      if (!name.empty())
        bundlepack::WriteFileAtomically(m_bad->path() / "next/StreamingAssets/Android/AssetBundles" / name, bytes);
    return bundlepack::MakePatch({dataPath(), m_bad->path() / "next", m_bad->path() / "tree", 0, 902});
  }
  // Serves that patch in place of the good one.
  void ServeBadPatch(const std::string& bundle, const std::vector<std::uint8_t>& bytes, const std::string& also = {}) {
    server().Route(ArchiveRoute(), {.body = ReadText(MakeBadPatch(bundle, bytes, also).archive)});
  }

  std::unique_ptr<test::TempFolder> m_bad;
};

TEST_F(ResourcesUpdateManagerTest, FreshInstallTakesTheShippedVersionThenAppliesThePublishedPatch) {
  EXPECT_EQ(RunCheck(), 1);
  EXPECT_EQ(Installed(), NextVersion());
  EXPECT_EQ(Tree(Bundles()), PatchedTree());
  EXPECT_EQ(RequestedPaths(), (std::vector<std::string>{VersionRoute(), ArchiveRoute()}));
  EXPECT_TRUE(log().Contains("version inconsistent"));
  EXPECT_EQ(ErrorCount("File Downloaded from " + server().Url(ArchiveRoute())), 1u);
  EXPECT_EQ(ErrorCount(InstalledFile().string() + " doesn't exist"), 1u);
  // Unpacked while it downloaded: the archive is not extracted a second time.
  EXPECT_EQ(ErrorCount("解压成功"), 1u);
  EXPECT_FALSE(log().Contains("is extracted again"));
  // The manager keeps the version it read; the next Init reads the new file.
  EXPECT_EQ(ResourcesUpdateManager::Instance().localVersionMd5, m_patch.fromMd5);
  EXPECT_EQ(RunCheck(), 1);
  EXPECT_TRUE(log().Contains("version consistent"));
}

TEST_F(ResourcesUpdateManagerTest, DeleteListRemovesBundlesOfAnEarlierPatch) {
  InstallFirstVersion();
  dataFolder().Write("Persistent/Android/AssetBundles/ui/gone", "from an earlier patch");
  EXPECT_EQ(RunCheck(), 1);
  EXPECT_EQ(Tree(Bundles()), PatchedTree());
  EXPECT_EQ(Installed(), NextVersion());
}

TEST_F(ResourcesUpdateManagerTest, PublishedVersionThatIsNotNewerIsNoUpdate) {
  const std::string local = FirstVersion();
  const std::vector<std::string> answers = {m_patch.fromMd5 + "&9", "other&1", "other&0", "garbage", "other&x"};
  for (const std::string& answer : answers) {
    SCOPED_TRACE(answer);
    server().Route(VersionRoute(), {.body = answer});
    log().Clear();
    EXPECT_EQ(RunCheck(), 1);
    EXPECT_TRUE(log().Contains("version consistent"));
    EXPECT_EQ(Installed(), local);
  }
  for (const std::string& path : RequestedPaths()) EXPECT_EQ(path, VersionRoute());
}

// A published MD5 text is part of the archive's address and file name.
TEST_F(ResourcesUpdateManagerTest, PublishedMd5ThatCouldChangeAnAddressOrPathIsRefused) {
  const std::vector<std::string> refused = {"",    "/",  "\\", ".", "..", "a/../b", "..\\x", std::string("ab\x01", 3),
                                            "a?b", "a b"};
  for (const std::string& md5 : refused) {
    SCOPED_TRACE(md5);
    server().Route(VersionRoute(), {.body = md5 + "&9"});
    log().Clear();
    EXPECT_EQ(RunCheck(), 1);
    EXPECT_EQ(ErrorCount("refused the MD5 text"), 1u);
  }
  for (const std::string& path : RequestedPaths()) EXPECT_EQ(path, VersionRoute());
  EXPECT_FALSE(fs::exists(Bundles()));
}

// An MD5 text is refused by its length before it is looked at, put into an address or logged whole.
TEST_F(ResourcesUpdateManagerTest, PublishedMd5LongerThanTheCapIsRefusedBeforeAnyAddress) {
  InstallFirstVersion();
  const size_t cap = ResourcesUpdateHelper::kMaxMd5Length;
  struct Case {
    size_t length;
    bool refused;
  };
  for (const Case& c : {Case{cap, false}, Case{cap + 1, true}, Case{size_t{20} << 20, true}}) {
    SCOPED_TRACE(c.length);
    const std::string md5(c.length, 'a');
    server().Route(VersionRoute(), {.body = md5 + "&9"});
    const size_t earlier = server().Requests().size();
    log().Clear();
    EXPECT_EQ(RunCheck(), 1);
    EXPECT_EQ(ErrorCount("refused the MD5 text"), c.refused ? 1u : 0u);
    const auto requests = server().Requests();
    // Not refused: the archive is asked for (and is not there).
    EXPECT_EQ(requests.size() - earlier, c.refused ? 1u : 2u);
    for (const auto& line : log().Lines()) EXPECT_LT(line.text.size(), 1000u);
  }
  EXPECT_EQ(Installed(), FirstVersion());
}

// A second check while one runs would download the same archive into the same file.
TEST_F(ResourcesUpdateManagerTest, ASecondCheckWhileOneRunsJoinsItAndNothingIsDownloadedTwice) {
  InstallFirstVersion();
  server().Route(ArchiveRoute(),
                 {.body = ReadText(m_patch.archive), .pieceSize = 256, .pieceDelay = std::chrono::milliseconds(5)});
  ResourcesUpdateManager& manager = ResourcesUpdateManager::Instance();
  int calls = 0;
  manager.Init([&] { ++calls; });
  manager.CheckUpdate();
  ASSERT_TRUE(server().WaitForRequests(1));
  manager.CheckUpdate();
  ASSERT_TRUE(PumpUntil([&] { return server().Requests().size() >= 2; }));
  manager.CheckUpdate();
  ASSERT_TRUE(PumpUntil([&] { return calls > 0; }));
  player().RunFrames(10, 0.02f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(log().Count(engine::LogType::Info, "this call joins it"), 2u);
  EXPECT_EQ(RequestedPaths(), (std::vector<std::string>{VersionRoute(), ArchiveRoute()}));
  EXPECT_EQ(ErrorCount("Update Error!"), 0u);
  EXPECT_EQ(Installed(), NextVersion());
  EXPECT_EQ(Tree(Bundles()), PatchedTree());
  // Over: the next call is a check of its own.
  EXPECT_EQ(RunCheck(), 1);
  EXPECT_TRUE(log().Contains("version consistent"));
}

TEST_F(ResourcesUpdateManagerTest, AnInstalledVersionThatIsAFolderIsAReadError) {
  fs::create_directories(InstalledFile());
  ApplicationSettings::SetCheckUpdate(false);
  ResourcesUpdateManager::Instance().Init([] {});
  EXPECT_EQ(ErrorCount("read version file error:"), 1u);
  EXPECT_EQ(ErrorCount(" doesn't exist"), 0u);
}

TEST_F(ResourcesUpdateManagerTest, UnreachableNetworkAsksNothingAndGivesNoCallback) {
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  EXPECT_EQ(RunCheck(false), 0);
  EXPECT_EQ(ErrorCount("网络不可达"), 1u);
  EXPECT_TRUE(server().Requests().empty());
}

TEST_F(ResourcesUpdateManagerTest, CheckingOffFinishesAtOnce) {
  ApplicationSettings::SetCheckUpdate(false);
  EXPECT_EQ(RunCheck(), 1);
  EXPECT_TRUE(server().Requests().empty());
}

// Checking switched off between the version request and its answer: no download, no callback, and the
// log says why.
TEST_F(ResourcesUpdateManagerTest, CheckingSwitchedOffBeforeTheAnswerEndsWithoutCallback) {
  ResourcesUpdateManager& manager = ResourcesUpdateManager::Instance();
  int calls = 0;
  manager.Init([&] { ++calls; });
  manager.CheckUpdate();
  ApplicationSettings::SetCheckUpdate(false);
  ASSERT_TRUE(PumpUntil([&] { return log().Contains("version inconsistent"); }));
  player().RunFrames(5, 0.02f);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(ErrorCount("without a completion callback"), 1u);
  EXPECT_EQ(RequestedPaths(), std::vector<std::string>{VersionRoute()});
}

TEST_F(ResourcesUpdateManagerTest, FailedDownloadsEndTheCheckWithTheVersionUnchanged) {
  InstallFirstVersion();
  struct Case {
    const char* name;
    bool versionMissing;
    const char* logged;
  };
  for (const Case& c : {Case{"version", true, "下载version出错："}, Case{"archive", false, "Update Error!"}}) {
    SCOPED_TRACE(c.name);
    if (c.versionMissing)
      server().Route(VersionRoute(), {.status = 404});
    else {
      server().Route(VersionRoute(), {.body = NextVersion()});
      server().Route(ArchiveRoute(), {.status = 404});
    }
    log().Clear();
    EXPECT_EQ(RunCheck(), 1);
    EXPECT_EQ(ErrorCount(c.logged), 1u);
    EXPECT_EQ(Installed(), FirstVersion());
    // Nothing unpacked while the download ran stays behind.
    EXPECT_FALSE(fs::exists(ResourcesUpdateHelper::IncomingFolderFor(Bundles().string())));
  }
  EXPECT_EQ(Tree(Bundles()), (std::map<std::string, std::string>{}));
}

// A damaged archive changes nothing and is not reported as done; the next check applies the patch.
TEST_F(ResourcesUpdateManagerTest, DamagedArchiveKeepsTheOldVersionAndTheNextCheckAppliesThePatch) {
  InstallFirstVersion();
  dataFolder().Write("Persistent/Android/AssetBundles/ui/a", "the installed ui/a");
  std::string archive = ReadText(m_patch.archive);
  archive[archive.size() / 3] ^= 0x5a;
  server().Route(ArchiveRoute(), {.body = archive});
  EXPECT_EQ(RunCheck(), 1);
  EXPECT_EQ(Installed(), FirstVersion());
  EXPECT_EQ(Tree(Bundles()), (std::map<std::string, std::string>{{"ui/a", "the installed ui/a"}}));
  EXPECT_EQ(ErrorCount("the installed version stays"), 1u);
  EXPECT_EQ(ErrorCount("解压成功"), 0u);
  // What was unpacked while it downloaded does not count: the extraction proper finds the damage.
  EXPECT_TRUE(log().Contains("is extracted again, not from its download's unpacking"));

  ServeTree();
  EXPECT_EQ(RunCheck(), 1);
  EXPECT_EQ(Installed(), NextVersion());
  EXPECT_EQ(Tree(Bundles()), PatchedTree());
}

// The archive came through but its delete list cannot be read: the apply is not reported as done, the
// old version stays, and the next check applies the patch.
TEST_F(ResourcesUpdateManagerTest, DeleteListFailureAfterAGoodExtractionKeepsTheOldVersion) {
  ASSERT_EQ(m_patch.deleted, std::vector<std::string>{"ui/gone"});
  InstallFirstVersion();
  dataFolder().Write("Persistent/Android/AssetBundles/ui/gone", "from an earlier patch");
  // The delete list is read on the main thread, once the extraction has ended there.
  const FileModesHonoured modes;
  dataFolder().Write("probe", "x");
  fs::permissions(dataPath() / "probe", fs::perms::none);
  if (std::ifstream(dataPath() / "probe")) GTEST_SKIP() << "this thread reads a file of mode 000";
  UpdateSteps::observer = [this](std::string_view step) {
    if (step == UpdateSteps::kExtracted) fs::permissions(Bundles() / "delete.txt", fs::perms::none);
  };
  EXPECT_EQ(RunCheck(), 1);
  EXPECT_EQ(ErrorCount("解压成功"), 1u);
  EXPECT_EQ(ErrorCount("Update Error!cannot read the delete list"), 1u);
  EXPECT_EQ(ErrorCount("the installed version stays"), 1u);
  EXPECT_EQ(Installed(), FirstVersion());
  EXPECT_TRUE(fs::exists(Bundles() / "ui/gone"));

  UpdateSteps::observer = {};
  EXPECT_EQ(RunCheck(), 1);
  EXPECT_EQ(Installed(), NextVersion());
  EXPECT_EQ(Tree(Bundles()), PatchedTree());
}

// Every bundle a patch brings is opened before anything of the installed content is replaced: a patch
// that would leave the client unable to start is refused, naming the bundle, and the installed version
// stays.
TEST_F(ResourcesUpdateManagerTest, APatchWithABundleThatDoesNotOpenIsRefusedAndTheInstalledVersionStays) {
  struct Case {
    const char* what;
    const char* bundle;
    std::vector<std::uint8_t> bytes;
    // Broken too, but placed after `bundle`: the error names the first in placing order.
    const char* also = "";
  };
  const std::string garbage = "not a bundle at all";
  const std::vector<Case> cases = {
      {"a manifest that is no archive", "AssetBundles", {garbage.begin(), garbage.end()}},
      {"a manifest naming a bundle outside the folder", "AssetBundles",
       bundlepack::ManifestArchive({{"../../escape", "h", {}, {}}})},
      {"a bundle that is no archive", "ui/a", {garbage.begin(), garbage.end()}},
      {"a bundle and the manifest that are no archives", "ui/a", {garbage.begin(), garbage.end()}, "AssetBundles"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InstallFirstVersion();
    dataFolder().Write("Persistent/Android/AssetBundles/ui/a", "the installed ui/a");
    ServeBadPatch(c.bundle, c.bytes, c.also);
    log().Clear();
    EXPECT_EQ(RunCheck(), 1);
    EXPECT_EQ(ErrorCount("Update Error!the patch's bundle \"" + std::string(c.bundle) + "\" cannot be opened"), 1u);
    EXPECT_EQ(Installed(), FirstVersion());
    EXPECT_EQ(Tree(Bundles()), (std::map<std::string, std::string>{{"ui/a", "the installed ui/a"}}));
    EXPECT_FALSE(fs::exists(ResourcesUpdateHelper::IncomingFolderFor(Bundles().string())));
  }
}

// A client that applied a broken patch before patches were checked (or whose disk broke it) starts again
// from the shipped content, and its next check installs the patch anew; nothing is killed.
TEST_F(ResourcesUpdateManagerTest, ABrokenPatchAlreadyInstalledIsSetAsideAtStartAndTheNextCheckPatchesAgain) {
  const std::string garbage = "not a bundle at all";
  const bundlepack::PatchResult bad = MakeBadPatch("AssetBundles", {garbage.begin(), garbage.end()});
  ZipFileCompression().DeCompressSync(bad.archive.string(), Bundles().string(), true, {});
  dataFolder().Write("Persistent/Android/UpdateVersion.txt", NextVersion());
  const std::map<std::string, std::string> broken = Tree(Bundles());
  ASSERT_EQ(broken.at("AssetBundles"), garbage);

  auto restart = [this] {
    RestartPlayer(PlayerSettings());
    test::ResetProcessSingletons();
    AssetBundleManager::Instance().Init(false);
  };
  auto textOf = [](const char* bundle) {
    const auto text =
        std::dynamic_pointer_cast<engine::TextAsset>(AssetBundleManager::Instance().LoadMainAsset(bundle));
    return text ? std::string(text->text()) : std::string("<none>");
  };
  restart();
  EXPECT_EQ(textOf("ui/a"), "first");
  EXPECT_EQ(ErrorCount("so the client starts from the shipped content and the next check patches again"), 1u);
  const fs::path android = dataPath() / "Persistent" / "Android";
  EXPECT_EQ(Tree(android / "AssetBundles.bad"), broken);
  EXPECT_EQ(ReadText(android / "UpdateVersion.txt.bad"), NextVersion());

  EXPECT_EQ(RunCheck(), 1);
  EXPECT_EQ(Installed(), NextVersion());
  EXPECT_EQ(Tree(Bundles()), PatchedTree());

  restart();
  EXPECT_EQ(textOf("ui/a"), "second");
  EXPECT_EQ(textOf("ui/new"), "new");
}

TEST_F(ResourcesUpdateManagerTest, ShippedVersionReplacesOnlyAnOlderInstalledOne) {
  struct Case {
    std::string installed;
    bool replaced;
  };
  for (const Case& c : {Case{"older&0", true}, Case{"other&1", false}, Case{"newer&5", false}}) {
    SCOPED_TRACE(c.installed);
    dataFolder().Write("Persistent/Android/UpdateVersion.txt", c.installed);
    dataFolder().Write("Persistent/Android/AssetBundles/ui/old", "patched before");
    ApplicationSettings::SetCheckUpdate(false);
    ResourcesUpdateManager& manager = ResourcesUpdateManager::Instance();
    manager.Init([] {});
    EXPECT_EQ(manager.streamingVersionMd5, m_patch.fromMd5);
    EXPECT_EQ(manager.streamingVersionNum, 1);
    EXPECT_EQ(Installed(), c.replaced ? FirstVersion() : c.installed);
    EXPECT_EQ(fs::exists(Bundles()), !c.replaced);
    EXPECT_EQ(manager.localVersionMd5 + "&" + std::to_string(manager.localVersionNum),
              c.replaced ? FirstVersion() : c.installed);
  }
}

TEST_F(ResourcesUpdateManagerTest, UpdateOverWithoutCallbackIsLoggedNotFatal) {
  ResourcesUpdateManager& manager = ResourcesUpdateManager::Instance();
  manager.Init(nullptr);
  manager.UpdateOver();
  EXPECT_EQ(ErrorCount("no completion callback"), 1u);
  EXPECT_EQ(manager.GetProgress(), 0.0f);
  EXPECT_NE(std::dynamic_pointer_cast<ZipFileCompression>(manager.compression), nullptr);
}

// A completion callback may start the next check at once: the Init inside it replaces the very callback
// that is running, which must still finish with everything it captured.
TEST_F(ResourcesUpdateManagerTest, CallbackThatCallsInitAgainFinishesAndTheNewOneIsCalledNext) {
  ResourcesUpdateManager& manager = ResourcesUpdateManager::Instance();
  auto seen = std::make_shared<std::vector<std::string>>();
  const std::string label = "the first callback, with captures that live on the heap";
  manager.Init([&manager, seen, label] {
    manager.Init([seen] { seen->push_back("second"); });
    seen->push_back(label);
  });
  manager.UpdateOver();
  manager.UpdateOver();
  EXPECT_EQ(*seen, (std::vector<std::string>{label, "second"}));
}

// The development entry: the installer through a web-request handler, which then stays the handler, so
// a check without a new Init fails at once.
TEST_F(ResourcesUpdateManagerTest, InstallerDownloadKeepsItsWebRequestHandlerUntilTheNextInit) {
  ResourcesUpdateManager& manager = ResourcesUpdateManager::Instance();
  manager.Init([] {});
  const std::string saved = ResourcesUpdateManager::installerUrl;
  ResourcesUpdateManager::installerUrl = server().Url("/Android/update.apk");
  int ok = 0;
  manager.DownLoadFile([&] { ++ok; });
  ResourcesUpdateManager::installerUrl = saved;
  EXPECT_EQ(ErrorCount("开始下载"), 1u);
  ASSERT_TRUE(PumpUntil([&] { return ErrorCount("下载错误：") > 0; }));
  EXPECT_EQ(ok, 0);
  EXPECT_THROW(manager.CheckUpdate(), std::logic_error);
  manager.Init([] {});
  EXPECT_NE(std::dynamic_pointer_cast<HttpNet::HttpClientDownload>(manager.downLoadHandler), nullptr);
}

TEST(PackageBuildInfoTest, AllPackageListIsTheManifestBundleThenTheManifestsOrder) {
  const engine::AssetBundleManifest manifest({{"ui/b", "h1", {}, {}}, {"ui/a", "h2", {}, {}}});
  PackageBuildInfo::GetAllPackageList(manifest);
  ASSERT_TRUE(PackageBuildInfo::allPackageResList.has_value());
  std::vector<std::string> expected = manifest.GetAllAssetBundles();
  ASSERT_EQ(expected.size(), 2u);
  expected.insert(expected.begin(), "AssetBundles");
  EXPECT_EQ(*PackageBuildInfo::allPackageResList, expected);
  PackageBuildInfo::allPackageResList.reset();
}

}  // namespace
