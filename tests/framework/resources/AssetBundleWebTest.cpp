// The bundle manager's web fallback and load records, against the loopback server.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/AssetBundle.h"
#include "engine/content/Assets.h"
#include "engine/core/Application.h"
#include "framework/core/ApplicationSettings.h"
#include "framework/core/CoroutineHelper.h"
#include "framework/resources/AssetBundleManager.h"
#include "framework/resources/AssetBundlePath.h"
#include "framework/resources/AsyncLoadSupport.h"
#include "framework/resources/DownloadScript.h"
#include "support/Loopback.h"
#include "support/NestedJson.h"
#include "support/PackedContent.h"
#include "support/WebTestSupport.h"

namespace {

namespace fs = std::filesystem;

// Checks how the bundle manager keeps its two load records and how it fetches bundles that are not
// on the device. The fixture packs a small set of bundles into the test's data folder, points the
// shared static settings at the loopback server, and starts managers on demand. A typical web test
// starts a manager, takes a packaged file away, serves its bytes under this folder, pumps frames
// until the load ends, then compares files, requests and log counts. The folder's parts mirror the
// settings SetUp assigns: channel 3, version 902, web path "bundles".
constexpr const char* kWebFolder = "/Android/3/902/bundles/";

// A file that cannot be opened reads as an empty string, so a missing file and an empty one look
// alike here; tests that care check existence or size separately.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Creates the parent folders first, because records are written before a manager has started. The
// stream is a temporary, so the file is closed by the end of the statement and a following read
// sees all the bytes.
void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A null asset also gives the placeholder text, since the cast of a null pointer is null; a failed
// load therefore shows up as a readable mismatch and not as a crash.
std::string TextOf(const std::shared_ptr<engine::Object>& asset) {
  const auto text = std::dynamic_pointer_cast<engine::TextAsset>(asset);
  return text ? std::string(text->text()) : std::string("<no text asset>");
}

// Runs a routine to its end on the routine host and says when it ended.
engine::Routine RunDownAsset(AssetBundleManager* manager, std::string name, std::shared_ptr<bool> ended) {
  // The name is taken by value so that it lives in the coroutine frame across suspensions. The
  // flag is shared for the same reason: the routine may still hold it after the waiting caller has
  // given up.
  co_await manager->DownAsset(std::move(name));
  *ended = true;
}

// ui/login (a material using common/atlas) and two text bundles without dependencies.
class AssetBundleWebTest : public test::WebTest {
 protected:
  nlohmann::json PlayerSettings() const override { return {{"platform", "LinuxPlayer"}}; }

  // ResetStatics has to come before the assignments, because it sets the update address to a
  // refusing one and the channel and version to 0. The sources are written and described before
  // PackInto, which builds the packaged bundles from them.
  void SetUp() override {
    WebTest::SetUp();
    ResetStatics();
    AssetBundlePath::updateUrl = server().Url("");
    ApplicationSettings::SetAssetChannelType(3);
    ApplicationSettings::SetVersion(902);
    ApplicationSettings::webPath = "bundles";

    m_source.Write("common/atlas.png", test::PngBytes(2, 2));
    m_source.Write(
        "ui/login.mat",
        nlohmann::json{{"shader", "AlphaTexture"}, {"textures", {{"_Tex0", {{"asset", "common/atlas.png"}}}}}}.dump());
    m_source.Write("solo/text.txt", "packaged");
    m_source.Write("solo/other.txt", "other");
    m_source.Describe({{"appVer", "1.2.0"},
                       {"bundles",
                        {{"common/atlas", {{"files", {"common/atlas.png"}}}},
                         {"ui/login", {{"files", {"ui/login.mat"}}}},
                         {"solo/text", {{"files", {"solo/text.txt"}}}},
                         {"solo/other", {{"files", {"solo/other.txt"}}}}}}});
    m_source.PackInto(dataPath());
  }
  void TearDown() override {
    WebTest::TearDown();
    m_manager.reset();
    ResetStatics();
  }
  // These settings are process-wide, so they are reset at both ends of a test: before, against
  // leftovers of other tests, and after, so that nothing set here reaches the next one.
  static void ResetStatics() {
    AssetBundleManager::offSet = 0;
    // Between tests the update address is one that refuses: a test that forgets its own server must fail
    // its requests, not reach whatever listens on the placeholder's port.
    AssetBundlePath::updateUrl = test::ClosedLoopbackUrl();
    ApplicationSettings::SetAssetChannelType(0);
    ApplicationSettings::SetVersion(0);
    ApplicationSettings::webPath.clear();
    ApplicationSettings::debugMode = false;
  }

  // The new manager is constructed before the assignment destroys a previous one, so a second
  // start within a test goes through Restart, which drops the old manager first.
  AssetBundleManager& Start(bool record) {
    m_manager = std::make_unique<AssetBundleManager>();
    m_manager->Init(record);
    return *m_manager;
  }
  // A start after the last run has ended: its bundles are closed.
  AssetBundleManager& Restart(bool record) {
    // Only the manager and the open bundles go. The static settings, the server's routes and the
    // files in the data folder stay, which is what lets a second run find a partial download left
    // by the first.
    m_manager.reset();
    engine::AssetBundle::UnloadAllAssetBundles(true);
    return Start(record);
  }
  AssetBundleManager& manager() { return *m_manager; }
  size_t InfoCount(std::string_view fragment) { return log().Count(engine::LogType::Info, fragment); }

  fs::path Packaged(const std::string& name) const {
    return dataPath() / "StreamingAssets/Android/AssetBundles" / name;
  }
  // Reads the folder from the running manager, so it needs a Start first; Packaged and Record work
  // without one.
  fs::path Downloaded(const std::string& name) { return fs::path(manager().assetBundleVersionPath) / name; }
  fs::path Record(const char* file) const { return engine::Application::persistentDataPath() / file; }
  nlohmann::json RecordJson(const char* file) const { return nlohmann::json::parse(ReadFile(Record(file))); }

  // Takes the packaged file off the device and returns its bytes, for the server to hand out.
  std::string TakeOffDevice(const std::string& name) {
    // The bytes must be read before the file is removed. Afterwards the manager finds no packaged
    // copy, and a load has to turn to the web.
    std::string bytes = ReadFile(Packaged(name));
    fs::remove(Packaged(name));
    return bytes;
  }
  // The route is taken by value, so a caller's own copy stays intact and its body can still be
  // compared with the downloaded file.
  void Serve(const std::string& name, test::HttpRoute route) { server().Route(kWebFolder + name, std::move(route)); }
  // Counts by exact path and method, so the HEAD that asks about a bundle and the GET that
  // downloads it are told apart.
  size_t RequestsFor(const std::string& name, const std::string& method) {
    size_t count = 0;
    for (const auto& request : server().Requests())
      if (request.path == kWebFolder + name && request.method == method) ++count;
    return count;
  }

  // Runs LoadMainAssetAsync to its end: the main asset's text, or "" when the request failed.
  std::string LoadAsync(const std::string& name) {
    return test::LoadMainAssetText(manager(), name, [this](const auto& done) { return PumpUntil(done); });
  }
  // Returns false when the routine did not end while frames were pumped, so callers assert on it
  // before looking at what it left behind.
  bool DownAsset(const std::string& name) {
    auto ended = std::make_shared<bool>(false);
    CoroutineHelper::Instance()->StartCoroutine(RunDownAsset(&manager(), name, ended));
    return PumpUntil([&] { return *ended; });
  }

  test::ContentSource m_source;

 private:
  // Null until Start has run; manager() dereferences it without a check, so each test starts one
  // before using it.
  std::unique_ptr<AssetBundleManager> m_manager;
};

// ---- Load records --------------------------------------------------------------------------------

TEST_F(AssetBundleWebTest, RecordsOnWithoutFilesCreatesBothEmptyAndASaveWritesTheLists) {
  Start(true);
  EXPECT_TRUE(fs::is_regular_file(Record("LoadedAssets.txt")));
  // The size is checked because an empty file is not valid JSON: parsing it before the first save
  // would throw.
  EXPECT_EQ(fs::file_size(Record("WebLoadedAssets.txt")), 0u);

  manager().SaveRecord();
  // The manifest bundle is opened synchronously at Init, like any other bundle.
  EXPECT_EQ(RecordJson("LoadedAssets.txt"), nlohmann::json({"AssetBundles"}));
  EXPECT_EQ(RecordJson("WebLoadedAssets.txt"), nlohmann::json::array());
  EXPECT_FALSE(fs::exists(Record("LoadedAssets.txt.tmp")));
}

TEST_F(AssetBundleWebTest, RecordsOffTouchNoFile) {
  Start(false);
  ASSERT_NE(manager().LoadMainAsset("solo/text"), nullptr);
  manager().SaveRecord();
  EXPECT_FALSE(fs::exists(Record("LoadedAssets.txt")));
  EXPECT_FALSE(fs::exists(Record("WebLoadedAssets.txt")));
}

// A name sits in one list at a time, and synchronous use wins. After the first save solo/text is
// in the web list; after the synchronous load it is in the other one and the web list is an empty
// array.
TEST_F(AssetBundleWebTest, AnAsynchronousOpenFollowedByASynchronousOneMovesTheNameToTheSynchronousList) {
  Start(true);
  EXPECT_EQ(LoadAsync("solo/text"), "packaged");
  manager().SaveRecord();
  EXPECT_EQ(RecordJson("WebLoadedAssets.txt"), nlohmann::json({"solo/text"}));

  EXPECT_EQ(TextOf(manager().LoadMainAsset("solo/text")), "packaged");
  manager().SaveRecord();
  EXPECT_EQ(RecordJson("LoadedAssets.txt"), nlohmann::json({"AssetBundles", "solo/text"}));
  EXPECT_EQ(RecordJson("WebLoadedAssets.txt"), nlohmann::json::array());
}

TEST_F(AssetBundleWebTest, ASynchronousOpenFollowedByAnAsynchronousOneStaysInTheSynchronousListOnly) {
  Start(true);
  EXPECT_EQ(TextOf(manager().LoadMainAsset("solo/text")), "packaged");
  // The bundle has to be closed here, or the asynchronous load would be answered from the one
  // still open and would not show what a second open does to the lists.
  manager().Unload("solo/text", true);
  ASSERT_FALSE(manager().bundleLoaded("solo/text"));
  EXPECT_EQ(LoadAsync("solo/text"), "packaged");
  manager().SaveRecord();
  EXPECT_EQ(RecordJson("LoadedAssets.txt"), nlohmann::json({"AssetBundles", "solo/text"}));
  EXPECT_EQ(RecordJson("WebLoadedAssets.txt"), nlohmann::json::array());
}

TEST_F(AssetBundleWebTest, RecordsGrowFromWhatEarlierRunsWroteAndKeepTheListsApart) {
  WriteFile(Record("LoadedAssets.txt"), "[\"old/sync\",\"AssetBundles\"]");
  // A name in both files (edited by hand) counts as a synchronous use.
  WriteFile(Record("WebLoadedAssets.txt"), "\xEF\xBB\xBF[\"old/web\",\"old/sync\"]");
  // Init opens AssetBundles, which the file already lists, and it is not added twice. From the web
  // file old/sync is dropped because the synchronous list has it, the byte order mark is skipped,
  // and solo/other is appended after old/web.
  Start(true);
  EXPECT_EQ(LoadAsync("solo/other"), "other");
  manager().SaveRecord();
  EXPECT_EQ(RecordJson("LoadedAssets.txt"), nlohmann::json({"old/sync", "AssetBundles"}));
  EXPECT_EQ(RecordJson("WebLoadedAssets.txt"), nlohmann::json({"old/web", "solo/other"}));
}

TEST_F(AssetBundleWebTest, RecordingSwitchedOnByTheScriptsStartsFromTheFilesContent) {
  WriteFile(Record("LoadedAssets.txt"), "[\"old/sync\"]");
  Start(false);
  // Recording starts after Init has opened the manifest bundle, so AssetBundles is absent from the
  // saved list, while old/sync from the file is kept ahead of the new name.
  manager().recordLoadedBundles = true;
  ASSERT_NE(manager().LoadMainAsset("solo/text"), nullptr);
  manager().SaveRecord();
  EXPECT_EQ(RecordJson("LoadedAssets.txt"), nlohmann::json({"old/sync", "solo/text"}));
  EXPECT_EQ(RecordJson("WebLoadedAssets.txt"), nlohmann::json::array());
}

// A record file of `text` that is no list of names.
class AssetBundleWebUnreadableRecord : public AssetBundleWebTest {
 protected:
  // The text must survive unchanged in the .bad file, with one logged error and the manifest
  // bundle open. The save then shows that the list began empty: only solo/text is in it, so even
  // valid names from a half-good list such as ["a",1] are not carried over.
  void ExpectSetAside(const std::string& text) {
    WriteFile(Record("WebLoadedAssets.txt"), text);
    Start(true);
    EXPECT_EQ(ReadFile(Record("WebLoadedAssets.txt.bad")), text);
    EXPECT_EQ(ErrorCount("WebLoadedAssets.txt is unreadable"), 1u);
    EXPECT_EQ(manager().assetBundleDic.count("AssetBundles"), 1u);

    EXPECT_EQ(LoadAsync("solo/text"), "packaged");
    manager().SaveRecord();
    EXPECT_EQ(RecordJson("WebLoadedAssets.txt"), nlohmann::json({"solo/text"}));
  }
};

class AssetBundleWebBadRecord : public AssetBundleWebUnreadableRecord,
                                public ::testing::WithParamInterface<const char*> {};

TEST_P(AssetBundleWebBadRecord, IsSetAsideLoggedAndStartUpGoesOnWithAnEmptyList) { ExpectSetAside(GetParam()); }

// In turn: no JSON at all, an object, a bare string, an array with an entry that is not a string,
// and an array that is never closed.
INSTANTIATE_TEST_SUITE_P(Texts, AssetBundleWebBadRecord,
                         ::testing::Values("not json", "{\"a\":1}", "\"solo/text\"", "[\"a\",1]", "[\"a\""));

// At the depth bound every JSON reader keeps (no list of names either), past it, and a number no double
// holds: named, since the texts are too long to name a test.
struct HostileRecord {
  const char* name;
  std::string text;
};

// Lets a failing test print the short name in place of a text that may be nested 100000 levels
// deep.
std::ostream& operator<<(std::ostream& out, const HostileRecord& record) { return out << record.name; }

class AssetBundleWebHostileRecord : public AssetBundleWebUnreadableRecord,
                                    public ::testing::WithParamInterface<HostileRecord> {};

TEST_P(AssetBundleWebHostileRecord, IsSetAsideLikeAnyUnreadableOne) { ExpectSetAside(GetParam().text); }

INSTANTIATE_TEST_SUITE_P(Texts, AssetBundleWebHostileRecord,
                         ::testing::Values(HostileRecord{"AtTheDepthBound", test::NestedArrays(512)},
                                           HostileRecord{"PastIt", test::NestedArrays(513)},
                                           HostileRecord{"Of100000Levels", test::NestedArrays(100000)},
                                           HostileRecord{"WithANumberNoDoubleHolds", "[\"a\", 1e999]"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AssetBundleWebTest, ASaveReplacesTheRecordFileInsteadOfWritingIntoIt) {
  Start(true);
  manager().SaveRecord();
  // A hard link keeps the old file: a write in place would change what it shows.
  fs::create_hard_link(Record("LoadedAssets.txt"), Record("before.txt"));
  // This load makes the second save differ from the first. With a replaced file, before.txt still
  // shows only AssetBundles while the record has both names; a write in place would show both
  // names in each.
  ASSERT_NE(manager().LoadMainAsset("solo/text"), nullptr);
  manager().SaveRecord();
  EXPECT_EQ(nlohmann::json::parse(ReadFile(Record("before.txt"))), nlohmann::json({"AssetBundles"}));
  EXPECT_EQ(RecordJson("LoadedAssets.txt"), nlohmann::json({"AssetBundles", "solo/text"}));
}

TEST_F(AssetBundleWebTest, ASaveThatCannotWriteKeepsThePreviousRecordAndStillWritesTheOther) {
  Start(true);
  manager().SaveRecord();
  // A folder at the temporary file's path makes the write of this one record fail. The previous
  // list must stay as it was, without solo/text, and the web record, which has its own temporary
  // path, must still gain solo/other.
  fs::create_directories(Record("LoadedAssets.txt.tmp"));
  ASSERT_NE(manager().LoadMainAsset("solo/text"), nullptr);
  EXPECT_EQ(LoadAsync("solo/other"), "other");
  manager().SaveRecord();
  EXPECT_EQ(ErrorCount("cannot write the load record"), 1u);
  EXPECT_EQ(RecordJson("LoadedAssets.txt"), nlohmann::json({"AssetBundles"}));
  EXPECT_EQ(RecordJson("WebLoadedAssets.txt"), nlohmann::json({"solo/other"}));
}

// ---- Web fallback --------------------------------------------------------------------------------

TEST_F(AssetBundleWebTest, AMissingBundleIsFetchedIntoTheVersionDownloadFolderAndOpened) {
  Start(true);
  const std::string bytes = TakeOffDevice("solo/text");
  test::HttpRoute route;
  route.body = bytes;
  Serve("solo/text", route);

  EXPECT_EQ(LoadAsync("solo/text"), "packaged");
  EXPECT_EQ(ReadFile(Downloaded("solo/text")), bytes);
  // The address is logged at error level even when the download succeeds, so one such entry is
  // expected here and does not mean a failure.
  EXPECT_EQ(ErrorCount("webPath:" + server().Url(kWebFolder) + "solo/text"), 1u);
  EXPECT_EQ(RequestsFor("solo/text", "GET"), 1u);
  manager().SaveRecord();
  EXPECT_EQ(RecordJson("WebLoadedAssets.txt"), nlohmann::json({"solo/text"}));
}

TEST_F(AssetBundleWebTest, TheDownActionHearsTheFallbackDownload) {
  Start(false);
  test::HttpRoute route;
  route.body = TakeOffDevice("solo/text");
  Serve("solo/text", route);
  std::vector<float> progress;
  std::string path;
  // The action captures locals of this test by reference, so it may only be called while the test
  // body runs. It must hear the final progress of 1, and the path it sees is the finished file's,
  // not the partial one's.
  manager().SetDownAction([&](HttpNet::DownloadScript& download) {
    progress.push_back(download.progress);
    path = download.path;
  });
  EXPECT_EQ(LoadAsync("solo/text"), "packaged");
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), 1.0f);
  EXPECT_EQ(path, Downloaded("solo/text").string());
}

TEST_F(AssetBundleWebTest, AnEmptyWebPathPutsNoSecondSlashInTheAddress) {
  ApplicationSettings::webPath.clear();
  Start(false);
  test::HttpRoute route;
  route.body = TakeOffDevice("solo/text");
  server().Route("/Android/3/902/solo/text", route);
  EXPECT_EQ(LoadAsync("solo/text"), "packaged");
  EXPECT_EQ(ErrorCount("webPath:" + server().Url("/Android/3/902/solo/text")), 1u);
}

// A fallback download cut off part-way, then the bundle changed on the server: the failure names the
// bundle and its address, and the next run gets the new bundle whole rather than the old start with
// the new end.
TEST_F(AssetBundleWebTest, ACutFallbackDownloadIsNamedAndTheNextRunGetsTheChangedBundleWhole) {
  Start(false);
  const std::string before = TakeOffDevice("solo/text");
  // The connection breaks after half the body: a bundle of 1000 bytes would leave 500 in the
  // partial file. The ETag belongs to that half, and the next run sends it back.
  Serve("solo/text", {.body = before, .headers = {{"ETag", "\"v1\""}}, .breakAfter = before.size() / 2});
  EXPECT_EQ(LoadAsync("solo/text"), "");
  const std::string url = server().Url(kWebFolder) + "solo/text";
  EXPECT_EQ(ErrorCount("the web fallback download of \"solo/text\" from " + url + " failed: "), 1u);
  const fs::path partial = HttpNet::DownloadScript::PartialPathOf(Downloaded("solo/text"));
  EXPECT_EQ(ReadFile(partial), before.substr(0, before.size() / 2));

  test::ContentSource changed;
  changed.Write("solo/text.txt", "repacked");
  changed.Describe({{"bundles", {{"solo/text", {{"files", {"solo/text.txt"}}}}}}});
  // The changed bundle is packed into a folder of its own, so the data folder still has no
  // packaged solo/text and the restarted client has to go to the server.
  const test::TempFolder next("web-next");
  const std::string after = ReadFile(changed.PackInto(next.path()).Find("solo/text")->file);
  Serve("solo/text", {.body = after, .headers = {{"ETag", "\"v2\""}}});
  // The next run of the client.
  Restart(false);
  EXPECT_EQ(LoadAsync("solo/text"), "repacked");
  EXPECT_EQ(ReadFile(Downloaded("solo/text")), after);
  // The old tag shows that the second run tried to resume. As the server now has "v2", the
  // condition does not hold and the whole new body is due, so nothing of the old half may remain.
  EXPECT_EQ(server().Requests().back().Header("If-Range"), "\"v1\"");
  EXPECT_FALSE(fs::exists(partial));
}

struct AbsentAnswer {
  const char* what;
  // 0 means that no route is registered, which leaves the answer to the server's default for an
  // unknown path.
  int status;
  size_t bodySize;
};

class AssetBundleWebAbsent : public AssetBundleWebTest, public ::testing::WithParamInterface<AbsentAnswer> {};

// The HEAD answer alone has to decide, so there is no GET and no file. A status of 200 is not
// enough: with a length of 253 the bundle still counts as absent. The 500 answer has another
// length, 400, so there the status must tell.
TEST_P(AssetBundleWebAbsent, IsNeverDownloadedAndFailsTheRequest) {
  Start(false);
  TakeOffDevice("solo/text");
  if (GetParam().status != 0) {
    test::HttpRoute route;
    route.status = GetParam().status;
    route.body = std::string(GetParam().bodySize, 'x');
    Serve("solo/text", route);
  }
  EXPECT_EQ(LoadAsync("solo/text"), "");
  EXPECT_EQ(InfoCount("Failed to load AssetBundle!solo/text"), 1u);
  EXPECT_EQ(RequestsFor("solo/text", "HEAD"), 1u);
  EXPECT_EQ(RequestsFor("solo/text", "GET"), 0u);
  EXPECT_FALSE(fs::exists(Downloaded("solo/text")));
}

INSTANTIATE_TEST_SUITE_P(Answers, AssetBundleWebAbsent,
                         ::testing::Values(AbsentAnswer{"NotFound", 0, 0}, AbsentAnswer{"ServerError", 500, 400},
                                           AbsentAnswer{"The253ByteAnswer", 200, 253}),
                         [](const auto& info) { return std::string(info.param.what); });

// Both loads go through the web fallback and fail, hence two entries of each info message, but the
// second is answered without the server: one request and one logged address in total.
TEST_F(AssetBundleWebTest, ABundleIsAskedForAtMostOncePerRun) {
  Start(false);
  TakeOffDevice("solo/text");
  EXPECT_EQ(LoadAsync("solo/text"), "");
  EXPECT_EQ(LoadAsync("solo/text"), "");
  EXPECT_EQ(InfoCount("LoadWeb:solo/text"), 2u);
  EXPECT_EQ(InfoCount("Failed to load AssetBundle!solo/text"), 2u);
  EXPECT_EQ(server().Requests().size(), 1u);
  EXPECT_EQ(ErrorCount("webPath:"), 1u);
}

// ---- DownAsset -----------------------------------------------------------------------------------

TEST_F(AssetBundleWebTest, DownAssetOfABundleWhoseFilesAreAllThereDoesNothing) {
  Start(false);
  // One of them in the download folder, the others packaged.
  fs::create_directories(Downloaded("common"));
  fs::rename(Packaged("common/atlas"), Downloaded("common/atlas"));
  // The mixed-case name has to resolve to the packed ui/login. The dictionary's single entry is
  // the manifest bundle, so nothing else was opened.
  ASSERT_TRUE(DownAsset("UI/Login"));
  EXPECT_EQ(manager().assetBundleDic.size(), 1u);
  EXPECT_TRUE(server().Requests().empty());
  // No count was taken: a release finds nothing to release.
  manager().Unload("ui/login", true);
  EXPECT_EQ(ErrorCount("is null"), 0u);
}

TEST_F(AssetBundleWebTest, DownAssetFetchesAMissingDependencyAndReleasesWhatItOpened) {
  Start(false);
  test::HttpRoute route;
  route.body = TakeOffDevice("common/atlas");
  // Small delayed pieces make the dependency arrive well after ui/login, which is on the device:
  // 640 bytes would take ten pieces, with 5 ms between them. A release that did not wait for the
  // dependency would show up in the checks below.
  route.pieceSize = 64;
  route.pieceDelay = std::chrono::milliseconds(5);
  Serve("common/atlas", route);

  ASSERT_TRUE(DownAsset("ui/login"));
  EXPECT_EQ(ReadFile(Downloaded("common/atlas")), route.body);
  // Released only once the dependency's slower open was in: nothing stays open, nothing was unbalanced.
  EXPECT_EQ(manager().assetBundleDic.size(), 1u);
  EXPECT_EQ(ErrorCount("is null"), 0u);
  EXPECT_EQ(ErrorCount("aaaaaaaaaa"), 0u);
  // Its files are all there now.
  ASSERT_TRUE(DownAsset("ui/login"));
  EXPECT_EQ(RequestsFor("common/atlas", "GET"), 1u);
}

TEST_F(AssetBundleWebTest, DownAssetDoesNothingInDebugMode) {
  Start(false);
  TakeOffDevice("solo/text");
  // Switched on after the start and with the file gone, so outside debug mode this call would have
  // had something to fetch; not even a HEAD may go out.
  ApplicationSettings::debugMode = true;
  ASSERT_TRUE(DownAsset("solo/text"));
  EXPECT_TRUE(server().Requests().empty());
  EXPECT_EQ(manager().assetBundleDic.size(), 1u);
}

}  // namespace
