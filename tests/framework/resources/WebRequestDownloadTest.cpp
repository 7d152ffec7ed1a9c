/*
 * Runs WebRequestDownload against the fixture's loopback server and checks the callbacks, the log
 * and the file left on disk. The two download tests start a transfer, pump until a callback
 * changes a local, then inspect DestinationPath(). They share that path, so each puts it in a
 * known state first.
 */
#include "framework/resources/WebRequestDownload.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/web/WebRequest.h"
#include "support/WebTestSupport.h"

namespace {

namespace fs = std::filesystem;
using HttpNet::WebRequestDownload;

class WebRequestDownloadTest : public test::WebTest {};

TEST_F(WebRequestDownloadTest, TextAndTimeLimitAreNotSupported) {
  WebRequestDownload handler;
  EXPECT_THROW(handler.GetString("http://127.0.0.1/", nullptr, nullptr), std::logic_error);
  EXPECT_THROW(handler.SetTimeOut(3), std::logic_error);
  // Progress throws here because no download was started; after a finished one it reads 1.
  EXPECT_THROW(handler.GetProgress(), std::logic_error);
}

TEST_F(WebRequestDownloadTest, InstallerLandsAsUpdateApkReplacingAnOldOne) {
  const std::string body = BinaryBody(30000);
  server().Route("/game.apk", {.body = body});
  // An ofstream creates no folders, so without this the old file might silently not be written.
  fs::create_directories(WebRequestDownload::DestinationPath().parent_path());
  std::ofstream(WebRequestDownload::DestinationPath(), std::ios::binary) << "an older and longer package file";
  auto handler = std::make_shared<WebRequestDownload>();
  bool ok = false;
  handler->DownloadFile(
      server().Url("/game.apk"), [&] { ok = true; }, [](const std::string& e) { ADD_FAILURE() << e; });
  ASSERT_TRUE(PumpUntil([&] { return ok; }));
  std::ifstream in(WebRequestDownload::DestinationPath(), std::ios::binary);
  std::ostringstream stored;
  stored << in.rdbuf();
  // Comparing the whole contents also catches a body appended to the old bytes.
  EXPECT_EQ(stored.str(), body);
  EXPECT_FLOAT_EQ(handler->GetProgress(), 1.0f);
  EXPECT_EQ(log().Count(engine::LogType::Info,
                        "File successfully downloaded and saved to " + WebRequestDownload::DestinationPath().string()),
            1u);
}

TEST_F(WebRequestDownloadTest, FailedInstallerDownloadReportsAndLeavesNoPackage) {
  auto handler = std::make_shared<WebRequestDownload>();
  // Removing a file that is not there is no error; a leftover package would fail the last check.
  fs::remove(WebRequestDownload::DestinationPath());
  std::vector<std::string> errors;
  handler->DownloadFile(
      server().Url("/missing.apk"), [] { ADD_FAILURE(); }, [&](const std::string& e) { errors.push_back(e); });
  ASSERT_TRUE(PumpUntil([&] { return !errors.empty(); }));
  EXPECT_EQ(errors.size(), 1u);
  // The text handed to the callback must also be logged as an error, once.
  EXPECT_EQ(ErrorCount(errors[0]), 1u);
  EXPECT_FALSE(fs::exists(WebRequestDownload::DestinationPath()));
}

}  // namespace
