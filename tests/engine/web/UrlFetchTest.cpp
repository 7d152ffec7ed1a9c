// [UrlFetch] the legacy URL fetch: local files, HTTP status errors and form POSTs.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/content/AssetBundle.h"
#include "engine/web/UrlFetch.h"
#include "support/Loopback.h"
#include "support/PackedContent.h"
#include "support/WebTestSupport.h"

namespace test {
namespace {

using engine::UrlFetch;

class UrlFetchTest : public WebTest {};

TEST_F(UrlFetchTest, FileUrlsReadLocalFilesByteForByte) {
  const std::string content = BinaryBody(5000);
  // Data folders may hold spaces; the fetch takes the path as the scripts join it.
  const auto path = dataFolder().Write("Persistent/with space/ResourcePathList.bin", content);
  auto fetch = UrlFetch::Get("file://" + path.string());
  // Even a local file is not ready when Get returns. The result may be read only after Finish has
  // run the fetch to its end.
  EXPECT_FALSE(fetch->IsDone());
  ASSERT_TRUE(Finish(fetch));

  EXPECT_EQ(fetch->error(), "");
  // Comparing inside EXPECT_TRUE keeps 5000 bytes of binary out of a failure message.
  EXPECT_TRUE(Bytes(fetch->bytes()) == content);
  // The text has as many bytes as the file, so nothing is cut or converted on the way to a string.
  EXPECT_EQ(fetch->text().size(), content.size());
  EXPECT_EQ(fetch->bytesDownloaded(), content.size());
}

TEST_F(UrlFetchTest, ThreeSlashesAndAnAbsoluteFolderNameThatFoldersFile) {
  // What the scripts join: "file:///" + the persistent data folder (itself starting with "/") + a name.
  const auto path = dataFolder().Write("Persistent/ResourcePathList.xml", "<root/>");
  // An absolute folder brings its own leading slash, so the URL has four slashes in a row after
  // "file:". The fetch must still find the file.
  auto fetch = UrlFetch::Get("file:///" + path.parent_path().string() + "/ResourcePathList.xml");
  ASSERT_TRUE(Finish(fetch));
  EXPECT_EQ(fetch->error(), "");
  EXPECT_EQ(fetch->text(), "<root/>");
  EXPECT_EQ(fetch->expectedBytes(), 7);
}

// A bundle is packed to disk, read back as raw bytes and served over HTTP, so the fetch has to
// open it from memory. The order of the checks matters, because the first assetBundle() call after
// completion is what opens it.
TEST_F(UrlFetchTest, FetchedBytesOpenAsABundleOnTheFirstAsk) {
  test::ContentSource source;
  source.Write("units/crystal/crystal.prefab", R"({"name": "Crystal"})");
  source.Describe({{"bundles", {{"units/crystal", {{"files", {"units/crystal/*"}}}}}}});
  const test::TempFolder packed;
  source.PackInto(packed.path());
  // Binary mode keeps the packed bytes unchanged on platforms that translate line ends.
  std::ifstream in(bundlepack::DataLayout::BundleFolder(packed.path()) / "units" / "crystal", std::ios::binary);
  const std::string bundleBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  server().Route("/crystal", {.body = bundleBytes});
  server().Route("/page", {.body = "<html/>"});

  auto fetch = UrlFetch::Get(server().Url("/crystal"));
  // Asking too early gives null, but that answer is not kept: the same call succeeds once the
  // fetch is done. Until then the expected size is unknown and reads -1.
  EXPECT_EQ(fetch->assetBundle(), nullptr);
  EXPECT_EQ(fetch->expectedBytes(), -1);
  ASSERT_TRUE(Finish(fetch));
  EXPECT_EQ(fetch->expectedBytes(), static_cast<int64_t>(bundleBytes.size()));
  // This accessor only reports a bundle that is already open and never opens one, so it has to be
  // checked before assetBundle() is called.
  EXPECT_EQ(fetch->openedAssetBundle(), nullptr);
  const auto bundle = fetch->assetBundle();
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->name(), "units/crystal");
  EXPECT_NE(bundle->LoadAsset("crystal"), nullptr);
  // Later calls hand back the same object instead of opening the bytes again.
  EXPECT_EQ(fetch->assetBundle(), bundle);
  EXPECT_EQ(fetch->openedAssetBundle(), bundle);
  // The same bundle, unloaded, rather than a second copy.
  bundle->Unload(true);
  EXPECT_EQ(fetch->assetBundle(), bundle);

  auto page = UrlFetch::Get(server().Url("/page"));
  ASSERT_TRUE(Finish(page));
  // The page arrives without trouble but is not a bundle. The failed opening is remembered: asking
  // twice logs a single error.
  EXPECT_EQ(page->assetBundle(), nullptr);
  EXPECT_EQ(page->assetBundle(), nullptr);
  EXPECT_EQ(ErrorCount("AssetBundle.LoadFromMemory"), 1u);
}

TEST_F(UrlFetchTest, FailuresCarryAnErrorText) {
  server().Route("/gone", {.status = 404, .body = "missing page"});
  struct Case {
    const char* name;
    std::string url;
    std::string error;  // "" : any non-empty text
    std::string body;
  };
  const Case cases[] = {
      {"a missing file", "file://" + (dataPath() / "nothing.xml").string(), "", ""},
      {"an HTTP error status", server().Url("/gone"), "404 Not Found", "missing page"},
      {"a closed port", test::ClosedLoopbackUrl() + "/", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto fetch = UrlFetch::Get(c.url);
    ASSERT_TRUE(Finish(fetch));
    // The wording for a missing file or a closed port is left open, so an empty expectation here
    // means only that some error must be set.
    if (c.error.empty()) {
      EXPECT_FALSE(fetch->error().empty());
    } else {
      EXPECT_EQ(fetch->error(), c.error);
    }
    // An HTTP error keeps the body the server sent with it, while the two failures that got no
    // answer leave the text empty.
    EXPECT_EQ(fetch->text(), c.body);
  }
}

TEST_F(UrlFetchTest, FormPostSendsUrlEncodedFields) {
  server().Route("/login", {.body = "{\"code\":0}", .contentType = "application/json"});
  engine::WebForm form;
  form.AddField("name", "Ann Lee");
  // This value holds the characters that separate fields and would split the form if sent raw. A
  // space becomes %20 rather than a plus sign, a real plus becomes %2B, and é is encoded as its
  // two UTF-8 bytes, %C3%A9.
  form.AddField("note", "a&b=c+d/é%");
  auto fetch = UrlFetch::Post(server().Url("/login"), form);
  ASSERT_TRUE(Finish(fetch));

  EXPECT_EQ(fetch->error(), "");
  EXPECT_EQ(fetch->text(), "{\"code\":0}");
  const auto requests = server().Requests();
  // A fatal check, since the next line indexes the list.
  ASSERT_EQ(requests.size(), 1u);
  const auto& record = requests[0];
  EXPECT_EQ(record.method, "POST");
  EXPECT_EQ(record.Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(record.body, "name=Ann%20Lee&note=a%26b%3Dc%2Bd%2F%C3%A9%25");
  // The server's decoded fields match the originals, so the encoding can be reversed without loss.
  EXPECT_EQ(record.Param("name"), "Ann Lee");
  EXPECT_EQ(record.Param("note"), "a&b=c+d/é%");
}

TEST_F(UrlFetchTest, AbortEndsAFetchWithAnError) {
  server().Route("/hang", {.body = "never", .delay = std::chrono::seconds(10)});
  auto fetch = UrlFetch::Get(server().Url("/hang"));
  // Waiting until the server has the request makes sure that a running fetch is aborted. The
  // ten-second delay keeps the answer from arriving first.
  ASSERT_TRUE(server().WaitForRequests(1));
  fetch->Abort();
  // An aborted fetch still has to be pumped to its end before its error is read.
  ASSERT_TRUE(Finish(fetch));
  EXPECT_EQ(fetch->error(), "Request aborted");
}

}  // namespace
}  // namespace test
