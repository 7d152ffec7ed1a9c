// [WebRequest] against the loopback server: bodies into memory and files, HEAD, resumed downloads,
// outcome kinds, the time limit, progress, abort, and a routine awaiting a request.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "support/Loopback.h"
#include "support/WebTestSupport.h"

namespace test {
namespace {

using engine::DownloadHandlerBuffer;
using engine::DownloadHandlerFile;
using engine::WebRequest;
using engine::WebRequestResult;

// Binary mode returns the bytes as stored. A file that cannot be opened reads as an empty string,
// so a missing download shows up as a mismatch and not as an exception.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class WebRequestTest : public WebTest {};

TEST_F(WebRequestTest, GetDeliversABodyWithNulBytesIntact) {
  const std::string body = BinaryBody(100000);
  // Guards the test's own data: without a NUL byte in the body, the test would pass even if the
  // content were cut at one.
  ASSERT_NE(body.find('\0'), std::string::npos);
  server().Route("/blob", {.body = body});

  struct Case {
    const char* name;
    bool toFile;
  };
  for (const Case& c : {Case{"buffer", false}, Case{"file", true}}) {
    SCOPED_TRACE(c.name);
    const auto path = dataPath() / "downloads" / (std::string(c.name) + ".bin");
    auto request = WebRequest::Get(server().Url("/blob"));
    // The handler must be set before sending. Without one the request collects the body in a
    // DownloadHandlerBuffer, which the cast further down relies on.
    if (c.toFile) request->SetDownloadHandler(std::make_shared<DownloadHandlerFile>(path));
    ASSERT_TRUE(SendAndFinish(request));

    EXPECT_EQ(request->result(), WebRequestResult::Success);
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->downloadedBytes(), body.size());
    // The odd spelling is deliberate: header names are looked up without regard to case.
    EXPECT_EQ(request->GetResponseHeader("content-LENGTH"), std::to_string(body.size()));
    // The static cast is unchecked and holds only for the buffer case. The file case has another
    // handler type, so its bytes are read from disk.
    const std::string received =
        c.toFile ? ReadFile(path)
                 : Bytes(std::static_pointer_cast<DownloadHandlerBuffer>(request->downloadHandler())->data());
    EXPECT_TRUE(received == body) << "received " << received.size() << " bytes of " << body.size();
  }
  // Bytes arrive exactly as served: nothing asks the server to compress them.
  for (const auto& record : server().Requests()) EXPECT_FALSE(record.HasHeader("Accept-Encoding"));
}

// The size comes from the header alone: Content-Length says 1234 while no body bytes are counted
// as downloaded.
TEST_F(WebRequestTest, HeadReportsTheContentLengthWithoutABody) {
  server().Route("/bundle", {.body = std::string(1234, 'x')});
  auto request = WebRequest::Head(server().Url("/bundle"));
  ASSERT_TRUE(SendAndFinish(request));

  EXPECT_EQ(request->result(), WebRequestResult::Success);
  EXPECT_EQ(request->GetResponseHeader("Content-Length"), "1234");
  EXPECT_EQ(request->downloadedBytes(), 0u);
  ASSERT_EQ(server().Requests().size(), 1u);
  EXPECT_EQ(server().Requests()[0].method, "HEAD");
}

TEST_F(WebRequestTest, RangedAppendResumesAPartialFile) {
  const std::string body = BinaryBody(1000);
  server().Route("/bundle", {.body = body});
  // The first 400 of 1000 bytes are already on disk, as after an interrupted download.
  const auto path = dataFolder().Write("bundle.part", body.substr(0, 400));

  auto request = WebRequest::Get(server().Url("/bundle"));
  // Ranges count from zero, so bytes 0 to 399 are present and the next one wanted is 400. The
  // offset has to equal the length of the file, or appending would leave a gap or a repeated
  // stretch.
  request->SetRequestHeader("Range", "bytes=400-");
  request->SetDownloadHandler(std::make_shared<DownloadHandlerFile>(path, DownloadHandlerFile::Mode::Append));
  ASSERT_TRUE(SendAndFinish(request));

  EXPECT_EQ(request->result(), WebRequestResult::Success);
  // Status 206 tells that the server honoured the range and sent only the rest.
  EXPECT_EQ(request->responseCode(), 206);
  // The count covers this transfer only, 600 bytes, and not the 400 that were there before.
  EXPECT_EQ(request->downloadedBytes(), 600u);
  EXPECT_TRUE(ReadFile(path) == body);
  ASSERT_EQ(server().Requests().size(), 1u);
  EXPECT_EQ(server().Requests()[0].Header("Range"), "bytes=400-");
}

TEST_F(WebRequestTest, EachOutcomeHasItsResultCodeAndError) {
  server().Route("/ok", {.body = "fine"});
  server().Route("/gone", {.status = 404, .body = "not here"});
  server().Route("/broken", {.status = 500, .body = "oops"});
  const std::string refused = test::ClosedLoopbackUrl() + "/x";

  struct Case {
    const char* name;
    std::string url;
    WebRequestResult result;
    long code;
    // Set only when no HTTP answer came back. A 404 or 500 leaves the error text empty, so callers
    // must look at the result or the response code to notice it.
    bool hasError;
  };
  // A request that never got an answer reports code 0, which separates it from the protocol
  // errors, where the server's status is passed on.
  const std::vector<Case> cases = {
      {"200 is a success", server().Url("/ok"), WebRequestResult::Success, 200, false},
      {"404 is a protocol error", server().Url("/gone"), WebRequestResult::ProtocolError, 404, false},
      {"500 is a protocol error", server().Url("/broken"), WebRequestResult::ProtocolError, 500, false},
      {"a closed port is a connection error", refused, WebRequestResult::ConnectionError, 0, true},
      {"an unknown scheme is a connection error", "gopher://127.0.0.1/", WebRequestResult::ConnectionError, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = WebRequest::Get(c.url);
    ASSERT_TRUE(SendAndFinish(request));
    EXPECT_EQ(request->result(), c.result);
    EXPECT_EQ(request->responseCode(), c.code);
    EXPECT_EQ(!request->error().empty(), c.hasError) << request->error();
  }
}

TEST_F(WebRequestTest, AnErrorAnswerNeverLandsInTheFile) {
  server().Route("/gone", {.status = 404, .body = "<html>not found</html>"});
  const auto path = dataFolder().Write("bundle.part", "partial");

  // Both modes use the same file, so the first round must leave it whole for the second. Create is
  // the stricter case: the old content survives only if the file is not emptied before the status
  // is known.
  for (auto mode : {DownloadHandlerFile::Mode::Append, DownloadHandlerFile::Mode::Create}) {
    auto request = WebRequest::Get(server().Url("/gone"));
    request->SetDownloadHandler(std::make_shared<DownloadHandlerFile>(path, mode));
    ASSERT_TRUE(SendAndFinish(request));
    EXPECT_EQ(request->result(), WebRequestResult::ProtocolError);
    EXPECT_EQ(ReadFile(path), "partial");
  }
}

TEST_F(WebRequestTest, AFileThatCannotBeWrittenIsADataProcessingError) {
  server().Route("/blob", {.body = "data"});
  // A regular file where the download wants a folder.
  const auto blocker = dataFolder().Write("blocker", "");
  auto request = WebRequest::Get(server().Url("/blob"));
  request->SetDownloadHandler(std::make_shared<DownloadHandlerFile>(blocker / "inside" / "x.bin"));
  ASSERT_TRUE(SendAndFinish(request));

  // The server answered properly, so a failure to store the body gets a result kind of its own,
  // apart from connection and protocol errors.
  EXPECT_EQ(request->result(), WebRequestResult::DataProcessingError);
  // The error must name the path that could not be written.
  EXPECT_NE(request->error().find((blocker / "inside" / "x.bin").string()), std::string::npos) << request->error();
}

TEST_F(WebRequestTest, TheTimeLimitEndsARequestWithRequestTimeout) {
  server().Route("/slow", {.body = "late", .delay = std::chrono::seconds(4)});
  auto request = WebRequest::Get(server().Url("/slow"));
  // The server holds its answer back for four seconds, so the limit runs out well before it.
  request->SetTimeout(1);
  ASSERT_TRUE(SendAndFinish(request));

  // A timeout has no result kind of its own. Only the error text tells it from other connection
  // errors, and an abort is reported the same way.
  EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
  EXPECT_EQ(request->error(), "Request timeout");
}

TEST_F(WebRequestTest, ProgressRisesMonotonicallyToOne) {
  // The body goes out as eight pieces of 8 KiB with 30 milliseconds between them, slow enough for
  // the pump to catch readings partway through.
  server().Route("/slow",
                 {.body = BinaryBody(64 * 1024), .pieceSize = 8 * 1024, .pieceDelay = std::chrono::milliseconds(30)});
  auto request = WebRequest::Get(server().Url("/slow"));
  auto operation = request->SendWebRequest();
  std::vector<float> requestProgress;
  std::vector<float> operationProgress;
  // The second function takes a sample of both progress values as the pump runs, so the two series
  // can be checked in the same way afterwards.
  ASSERT_TRUE(PumpUntil([&] { return request->IsDone(); },
                        [&] {
                          requestProgress.push_back(request->downloadProgress());
                          operationProgress.push_back(operation->Progress());
                        }));

  EXPECT_EQ(request->result(), WebRequestResult::Success);
  for (const auto* series : {&requestProgress, &operationProgress}) {
    // is_sorted accepts equal neighbours, so progress may stand still between pieces but must not
    // drop.
    EXPECT_TRUE(std::is_sorted(series->begin(), series->end()));
    EXPECT_TRUE(std::any_of(series->begin(), series->end(), [](float p) { return p > 0.0f && p < 1.0f; }))
        << "no reading between 0 and 1";
    // An exact comparison: the last reading must be 1 itself and not merely close to it.
    EXPECT_EQ(series->back(), 1.0f);
  }
}

TEST_F(WebRequestTest, AbortEndsARunningRequestInTheNextDrain) {
  server().Route("/hang", {.body = "never", .delay = std::chrono::seconds(10)});
  auto request = WebRequest::Get(server().Url("/hang"));
  auto operation = request->SendWebRequest();
  // The abort is meant for a request already under way, so the test waits for the server to have
  // received it.
  ASSERT_TRUE(server().WaitForRequests(1));
  request->Abort();
  // Abort only asks for the end. The request stays unfinished until the pump in Finish delivers
  // the outcome, so code that calls Abort cannot read the result straight away.
  EXPECT_FALSE(request->IsDone());
  ASSERT_TRUE(Finish(operation));

  EXPECT_TRUE(request->IsDone());
  EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
  EXPECT_EQ(request->error(), "Request aborted");
}

TEST_F(WebRequestTest, ARequestDroppedByItsCallerStillRunsToTheEnd) {
  server().Route("/ok", {.body = "kept"});
  // The only shared pointer held by the caller is a temporary that goes away at the end of this
  // statement. The request must be kept alive elsewhere until it ends, and is reached again
  // through the operation.
  auto operation = WebRequest::Get(server().Url("/ok"))->SendWebRequest();
  ASSERT_TRUE(Finish(operation));
  ASSERT_TRUE(operation->webRequest());
  EXPECT_EQ(operation->webRequest()->result(), WebRequestResult::Success);
  EXPECT_EQ(std::static_pointer_cast<DownloadHandlerBuffer>(operation->webRequest()->downloadHandler())->text(),
            "kept");
}

TEST_F(WebRequestTest, SettingsAreRefusedOnceSent) {
  server().Route("/ok", {.body = "x"});
  auto request = WebRequest::Get(server().Url("/ok"));
  auto operation = request->SendWebRequest();
  request->SetTimeout(5);
  request->SetRequestHeader("X-Late", "1");
  // A second send starts nothing new: it logs an error and returns the operation of the first.
  EXPECT_EQ(request->SendWebRequest(), operation);
  ASSERT_TRUE(Finish(operation));

  // The refused limit left the old value of 0 in place. Each of the two late settings logs its own
  // error, which makes the count of two below.
  EXPECT_EQ(request->timeout(), 0);
  EXPECT_EQ(ErrorCount("after the request was sent"), 2u);
  EXPECT_EQ(ErrorCount("SendWebRequest called twice"), 1u);
  EXPECT_FALSE(server().Requests()[0].HasHeader("X-Late"));
}

// ---- A routine in a Player awaiting a request ----

class Fetcher : public engine::Behaviour {
  ENGINE_COMPONENT(Fetcher)
};

// Shared by pointer between the test and the routine, so the routine can still write to it
// whichever of the two lets go first.
struct Outcome {
  bool resumed = false;
  std::string text;
};

// The parameters are taken by value so that the coroutine frame owns them: it outlives the call
// that created it, and a reference to the temporary URL would dangle after the first suspension.
// The request is a local of that frame too, so it is still there to read after the wait.
engine::Routine FetchText(std::string url, std::shared_ptr<Outcome> outcome) {
  auto request = WebRequest::Get(url);
  co_await request->SendWebRequest();
  outcome->resumed = true;
  outcome->text = std::static_pointer_cast<DownloadHandlerBuffer>(request->downloadHandler())->text();
}

TEST_F(WebRequestTest, ARoutineResumesInAFrameOnceItsRequestIsDone) {
  server().Route("/hello", {.body = "hello, routine"});
  auto outcome = std::make_shared<Outcome>();
  auto* host = engine::GameObject::Create("Host")->AddComponent<Fetcher>();
  host->StartCoroutine(FetchText(server().Url("/hello"), outcome));
  // StartCoroutine comes back while the request is pending, so nothing after the co_await has run
  // yet.
  EXPECT_FALSE(outcome->resumed);

  // The wait is on the routine's own flag rather than on the request, because the routine resumes
  // in a player frame once the request is done.
  ASSERT_TRUE(PumpUntil([&] { return outcome->resumed; }));
  EXPECT_EQ(outcome->text, "hello, routine");
}

}  // namespace
}  // namespace test
