/*
 * Drives HttpClientDownload against a loopback web server and checks what its caller is told in
 * the end: the body, an error text, or the in-band answer. Requests finish while frames are
 * pumped, so a test starts one, lets its callbacks write into locals captured by reference, and
 * pumps until a local changes. The handler and those locals therefore have to outlive the request.
 * Success callbacks that must not run raise a test failure themselves.
 */
#include "framework/resources/HttpClientDownload.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/Loopback.h"
#include "support/WebTestSupport.h"

namespace {

namespace fs = std::filesystem;
using HttpNet::HttpClientDownload;

class HttpClientDownloadTest : public test::WebTest {
 protected:
  // The path is added so that the complete url can be searched for in the error text, as with a
  // url of the server.
  std::string ClosedUrl() const { return test::ClosedLoopbackUrl() + "/v"; }
};

TEST_F(HttpClientDownloadTest, GetStringHandsOverTheBody) {
  server().Route("/v", {.body = "1.2.3"});
  HttpClientDownload handler;
  std::optional<std::string> text;
  handler.GetString(
      server().Url("/v"), [&](const std::string& t) { text = t; }, [&](const std::string& e) { ADD_FAILURE() << e; });
  ASSERT_TRUE(PumpUntil([&] { return text.has_value(); }));
  EXPECT_EQ(*text, "1.2.3");
}

// No answer and an error status are both failures: with an error callback it gets the message and the
// url; without one, the text is logged once and the scripts get the in-band answer.
TEST_F(HttpClientDownloadTest, GetStringFailuresReachTheCallbacks) {
  for (bool unreachable : {true, false}) {
    SCOPED_TRACE(unreachable ? "unreachable" : "404");
    const std::string url = unreachable ? ClosedUrl() : server().Url("/missing");
    HttpClientDownload handler;
    std::vector<std::string> errors;
    handler.GetString(
        url, [&](const std::string& t) { ADD_FAILURE() << "ok with " << t; },
        [&](const std::string& e) { errors.push_back(e); });
    ASSERT_TRUE(PumpUntil([&] { return !errors.empty(); }));
    EXPECT_EQ(errors.size(), 1u);
    // The leading newline in the searched text requires the url to start a line of its own in the
    // message.
    EXPECT_NE(errors[0].find("\n" + url), std::string::npos);

    // Emptied between the two requests, so that the count further down covers only the one without
    // an error callback.
    log().Clear();
    std::vector<std::string> answers;
    // With a null error callback the failure arrives through the success callback, so a script has
    // to look at the code in the text to tell it from a real body.
    handler.GetString(
        url, [&](const std::string& t) { answers.push_back(t); }, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<std::string>{"{\"code\":999}"});
    EXPECT_EQ(ErrorCount("\n" + url), 1u);
  }
}

TEST_F(HttpClientDownloadTest, ExceptionInTheSuccessHandlerIsLoggedAndNotReportedAsAFailure) {
  server().Route("/v", {.body = "x"});
  HttpClientDownload handler;
  bool called = false;
  int errors = 0;
  handler.GetString(
      server().Url("/v"),
      [&](const std::string&) {
        // Set before the throw, since the pump below waits for it and nothing after the throw
        // would run.
        called = true;
        throw std::runtime_error("script broke");
      },
      [&](const std::string&) { ++errors; });
  ASSERT_TRUE(PumpUntil([&] { return called; }));
  // A few more frames give an error callback that is wrongly made after the throw the time to show
  // up.
  for (int i = 0; i < 3; ++i) player().RunFrame(0.02f);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(ErrorCount("script broke"), 1u);
}

TEST_F(HttpClientDownloadTest, DownloadFileStoresTheBodyAtTheSavePath) {
  const std::string body = BinaryBody(50000);
  server().Route("/p.zip", {.body = body});
  HttpClientDownload handler;
  const fs::path destination = dataPath() / "Android" / "AssetBundles" / "p.zip";
  // The path has to be set before DownloadFile is called; without one the call ends in the error
  // callback.
  handler.SetSavePath(destination.string());
  bool ok = false;
  handler.DownloadFile(
      server().Url("/p.zip"), [&] { ok = true; }, [&](const std::string& e) { ADD_FAILURE() << e; });
  ASSERT_TRUE(PumpUntil([&] { return ok; }));
  // Opened as binary so that no line-end translation changes the bytes being compared.
  std::ifstream in(destination, std::ios::binary);
  std::ostringstream stored;
  stored << in.rdbuf();
  EXPECT_EQ(stored.str(), body);
  // A finished download reads as 0 again, not as 1, so progress alone cannot tell a caller that
  // the file is there.
  EXPECT_EQ(handler.GetProgress(), 0.0f);
}

TEST_F(HttpClientDownloadTest, DownloadFileFailureCallsErrorOnceAndLeavesNoFile) {
  for (bool unreachable : {true, false}) {
    SCOPED_TRACE(unreachable ? "unreachable" : "404");
    HttpClientDownload handler;
    const fs::path destination = dataPath() / "p.zip";
    handler.SetSavePath(destination.string());
    std::vector<std::string> errors;
    handler.DownloadFile(
        unreachable ? ClosedUrl() : server().Url("/missing"), [] { ADD_FAILURE() << "ok called"; },
        [&](const std::string& e) { errors.push_back(e); });
    ASSERT_TRUE(PumpUntil([&] { return !errors.empty(); }));
    // One error has already come; these frames would bring out a second one, or a file written
    // late.
    for (int i = 0; i < 3; ++i) player().RunFrame(0.02f);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_FALSE(fs::exists(destination));
  }
}

TEST_F(HttpClientDownloadTest, DownloadFileWithoutASavePathFails) {
  HttpClientDownload handler;
  std::vector<std::string> errors;
  handler.DownloadFile(
      server().Url("/p.zip"), [] { ADD_FAILURE(); }, [&](const std::string& e) { errors.push_back(e); });
  // No frame is pumped here, so the error must have been reported by the time DownloadFile
  // returns.
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(HttpClientDownloadTest, TimeLimitEndsAStalledRequest) {
  // The answer is held back for 10 seconds against a limit of 1, so the limit is reached first.
  server().Route("/slow", {.body = "late", .delay = std::chrono::seconds(10)});
  HttpClientDownload handler;
  EXPECT_EQ(handler.httpClient->GetTimeout(), HttpNet::HttpClient::DefaultTimeoutSeconds);
  handler.SetTimeOut(1);
  std::vector<std::string> errors;
  handler.GetString(
      server().Url("/slow"), [](const std::string&) { ADD_FAILURE(); },
      [&](const std::string& e) { errors.push_back(e); });
  ASSERT_TRUE(PumpUntil([&] { return !errors.empty(); }));
  EXPECT_NE(errors[0].find(engine::WebRequest::TimeoutError), std::string::npos);
}

}  // namespace
