// [DownloadWork] [DownloadFileSaver] downloads through the path-table stack: the fetched file saved
// into the persistent data folder through a temporary file, and every way that fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "PathStackSupport.h"
#include "engine/web/WebRequest.h"
#include "framework/resources/DownloadWork.h"
#include "support/HttpTestServer.h"
#include "support/Loopback.h"

namespace pathstack_test {
namespace {

namespace fs = std::filesystem;
using GameCommon::DownloadWork;

// The stream buffer iterators take each byte, white space included. A file that cannot be opened
// reads as "".
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs one DownloadWork at a time against a local server with a good and a missing route.
// Callbacks are collected in lists, so a test sees both how often each was called and with what
// text.
class DownloadWorkTest : public PathStackTest {
 protected:
  void SetUp() override {
    PathStackTest::SetUp();
    // Has to exist beforehand: a save into a missing folder is an error, as the failed save test
    // shows, and the folder is not created for it.
    fs::create_directories(Persistent());
    m_server.Route("/file", {.body = "fetched"});
    m_server.Route("/gone", {.status = 404, .body = "missing page"});
  }
  void TearDown() override {
    // Requests are shut down while the server and the base fixture still exist, and the base goes
    // last, the reverse of SetUp.
    engine::WebRequest::ShutdownAll();
    m_server.Stop();
    PathStackTest::TearDown();
  }

  fs::path Persistent() const { return dataPath() / "Persistent"; }

  // Waits for the finish flag, which is set after success and failure alike; m_isError tells which
  // it was. The work is returned so that a test can still ask its loader for size and error.
  std::shared_ptr<DownloadWork> Download(const std::string& url, const fs::path& path) {
    auto work = DownloadWork::New(
        url, path.string(), [this](std::string told) { m_successes.push_back(told); },
        [this](std::string told) { m_errors.push_back(told); });
    EXPECT_TRUE(RunUntil([&work] { return work->m_isDownloadFinish; }));
    return work;
  }

  // This download logs its failures as Info too, so the tests look for most of their messages
  // here.
  size_t InfoCount(const std::string& fragment) { return log().Count(engine::LogType::Info, fragment); }

  test::HttpTestServer m_server;
  // Both lists grow over the whole test; a loop over cases clears those it compares per case.
  std::vector<std::string> m_successes;
  std::vector<std::string> m_errors;
};

TEST_F(DownloadWorkTest, TheFetchedFileReplacesWhatWasThereAndSuccessIsTold) {
  const fs::path target = Persistent() / "got.txt";
  // 24 bytes against the 7 of "fetched": writing over the old file without cutting it would leave
  // its tail behind.
  dataFolder().Write("Persistent/got.txt", "an older, longer content");
  const std::string url = m_server.Url("/file");
  const auto work = Download(url, target);

  EXPECT_FALSE(work->m_isError);
  EXPECT_EQ(Read(target), "fetched");
  // The temporary file is the target's name with ".saving" added; after the rename it must be
  // gone.
  EXPECT_FALSE(fs::exists(target.string() + ".saving"));
  // A list of one also shows that success was told once, and with the URL, not the path.
  EXPECT_EQ(m_successes, std::vector<std::string>{url});
  EXPECT_TRUE(m_errors.empty());
  EXPECT_EQ(InfoCount("ResourseLog log :   save file path is ==== " + target.string()), 1u);
  EXPECT_EQ(InfoCount("ResourseLog log :   save file is finish "), 1u);
  EXPECT_EQ(InfoCount("ResourseLog log :   下载完成:url = " + url + "   path = " + target.string()), 1u);
  const auto& saver = work->GetLoader();
  EXPECT_EQ(saver->GetSize(), 7);
  EXPECT_EQ(saver->GetDownloadSize(), 7);
  EXPECT_FLOAT_EQ(saver->GetDownloadPer(), 1.0f);
  // The loader's text for no failure, compared with its spaces.
  EXPECT_EQ(saver->GetError(), " no error ");
}

TEST_F(DownloadWorkTest, ASecondDownloadOfAUrlSavesTheFirstFetch) {
  const std::string url = m_server.Url("/file");
  Download(url, Persistent() / "first.txt");
  const auto second = Download(url, Persistent() / "second.txt");
  EXPECT_FALSE(second->m_isError);
  EXPECT_EQ(Read(Persistent() / "second.txt"), "fetched");
  // Two downloads but one request: the second file is written from the first fetch, though the
  // test keeps no hold on the first work. Success is still told for each.
  EXPECT_EQ(m_server.Requests().size(), 1u);
  EXPECT_EQ(m_successes.size(), 2u);
}

TEST_F(DownloadWorkTest, AFailedFetchIsAnErrorToldWithTheUrlAndLoggedWithItsText) {
  struct Case {
    const char* name;
    std::string url;
    std::string error;  // "" : any text
  };
  const Case cases[] = {
      {"an HTTP error status", m_server.Url("/gone"), "404 Not Found"},
      {"a closed port", test::ClosedLoopbackUrl() + "/file", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_errors.clear();
    const fs::path target = Persistent() / "never.txt";
    const auto work = Download(c.url, target);
    EXPECT_TRUE(work->m_isError);
    EXPECT_EQ(m_errors, std::vector<std::string>{c.url});
    EXPECT_TRUE(m_successes.empty());
    EXPECT_FALSE(fs::exists(target));
    const std::string error = work->GetLoader()->GetError();
    // Checked for both cases, because the closed port has no fixed text to compare with.
    EXPECT_NE(error, " no error ");
    if (!c.error.empty()) {
      EXPECT_EQ(error, c.error);
    }
    EXPECT_EQ(InfoCount("ResourseLog log :   " + error), 1u);
    // The 404 page has a body of 12 bytes, which must not count as a size or as progress.
    EXPECT_EQ(work->GetLoader()->GetSize(), 0);
    EXPECT_EQ(work->GetLoader()->GetDownloadPer(), 0.0f);
  }
}

// A file URL reads only a file of the data folder, however it is spelled: a script or a table cannot
// copy what lies elsewhere on the device into the persistent folder.
TEST_F(DownloadWorkTest, AFileUrlReadsOnlyInsideTheDataFolder) {
  const test::TempFolder outside("download-outside-file");
  const fs::path secret = outside.Write("secret.txt", "not the game's");
  dataFolder().Write("Resources/shipped.txt", "shipped");
  // A link inside the data folder that leads out of it: the path looks inside until links are
  // resolved.
  fs::create_directory_symlink(outside.path(), dataPath() / "Resources" / "link");
  // Resolved first, so that the paths in the URLs match the real location even if the temporary
  // folder is itself reached through a link.
  const std::string data = fs::weakly_canonical(dataPath()).string();
  struct Case {
    const char* name;
    std::string url;
    bool read;
  };
  // From Resources the first ".." reaches the data folder and the second leaves it. "%2e" is an
  // escaped dot, so the URL has to be decoded before its path is judged.
  const Case cases[] = {
      {"a file of the data folder", "file://" + data + "/Resources/shipped.txt", true},
      {"with localhost", "file://localhost" + data + "/Resources/shipped.txt", true},
      {"a file elsewhere", "file://" + secret.string(), false},
      {"climbing out", "file://" + data + "/Resources/../../" + secret.filename().string(), false},
      {"climbing out in escapes", "file://" + data + "/Resources/%2e%2e/%2E%2E/x", false},
      {"through a link", "file://" + data + "/Resources/link/secret.txt", false},
      {"a relative path", "file:Resources/shipped.txt", false},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_errors.clear();
    m_successes.clear();
    // A new name for each case, so a copy made by an earlier one cannot satisfy or spoil the check
    // for existence.
    const fs::path target = Persistent() / ("copy" + std::to_string(index++) + ".txt");
    const auto work = Download(c.url, target);
    EXPECT_EQ(work->m_isError, !c.read);
    if (c.read) {
      EXPECT_EQ(Read(target), "shipped");
    } else {
      EXPECT_EQ(m_errors, std::vector<std::string>{c.url});
      EXPECT_FALSE(fs::exists(target));
      EXPECT_EQ(ErrorCount("refused to fetch " + c.url), 1u);
    }
  }
}

TEST_F(DownloadWorkTest, AFailedSaveIsAnErrorAndLeavesEverythingAsItWas) {
  const test::TempFolder outside("download-outside");
  fs::create_directory_symlink(outside.path(), Persistent() / "link");
  dataFolder().Write("Resources/kept.txt", "kept");
  // A target that is itself a folder passes the location check and gets its temporary file
  // written; it is the rename that then fails.
  fs::create_directories(Persistent() / "folder");
  struct Case {
    const char* name;
    std::string path;
    const char* why;
  };
  const Case cases[] = {
      {"a missing folder", (Persistent() / "no" / "such" / "x.txt").string(), "cannot write"},
      {"another folder of the data folder", (dataPath() / "Resources" / "kept.txt").string(),
       "is outside the persistent data folder"},
      {"a way out through ..", (Persistent() / ".." / "Resources" / "kept.txt").string(),
       "is outside the persistent data folder"},
      {"a link out of the folder", (Persistent() / "link" / "x.txt").string(), "is outside the persistent data folder"},
      {"a relative path from elsewhere", "Persistent/x.txt", "is outside the persistent data folder"},
      {"a folder", (Persistent() / "folder").string(), "cannot rename"},
  };
  const std::string url = m_server.Url("/file");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counts below are exact and several cases share a reason, so messages of the case before
    // must not remain.
    log().Clear();
    m_errors.clear();
    m_successes.clear();
    // The same good URL each time: the fetch works, and the save alone makes the error.
    const auto work = Download(url, c.path);
    EXPECT_TRUE(work->m_isError);
    EXPECT_EQ(m_errors, std::vector<std::string>{url});
    EXPECT_TRUE(m_successes.empty());
    EXPECT_EQ(InfoCount("ResourseLog log :   save file have exception , is  "), 1u);
    // The save's own reason, logged again by the download in place of its success line.
    EXPECT_EQ(InfoCount(c.why), 2u);
    EXPECT_EQ(InfoCount(" no error "), 0u);
    EXPECT_EQ(InfoCount("下载完成"), 0u);
  }
  // Checked once after all cases: the shipped file is unchanged, nothing was written through the
  // link, and the failed rename left neither content in the folder nor its ".saving" file.
  EXPECT_EQ(Read(dataPath() / "Resources" / "kept.txt"), "kept");
  EXPECT_TRUE(fs::is_empty(outside.path()));
  EXPECT_TRUE(fs::is_empty(Persistent() / "folder"));
  EXPECT_FALSE(fs::exists(Persistent() / "folder.saving"));
}

}  // namespace
}  // namespace pathstack_test
