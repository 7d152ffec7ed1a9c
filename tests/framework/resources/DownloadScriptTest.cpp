/*
 * Drives DownloadScript against a loopback HTTP server and checks three things together: the files
 * left on disk, the requests the server saw, and what the callbacks and log reported. A probe
 * stores the server's length and the size of the partial file in the script; the download then
 * uses both, so a test either probes first or sets totalLength by hand. Coroutines advance while
 * PumpUntil runs, so locals they point to must live until it returns. The last three tests skip
 * network and disk, and feed tables to the pure functions that choose the resume offset, judge the
 * answer and pick the validator.
 */
#include "framework/resources/DownloadScript.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "framework/core/CoroutineHelper.h"
#include "framework/resources/DownloadScriptSteps.h"
#include "support/Loopback.h"
#include "support/WebTestSupport.h"

namespace {

namespace fs = std::filesystem;
using HttpNet::DownloadScript;
namespace Steps = HttpNet::DownloadSteps;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives "", so
// comparing a missing file with a non-empty body fails the check and does not throw.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// What one download reported, for the checks after it ended.
struct Outcome {
  bool probed = false;
  bool succeeded = false;
  // A list and not a flag, so that a test can also check that the error callback ran exactly once.
  std::vector<std::string> failures;
  // The script's progress field sampled inside each speed report, in call order; the slow download
  // test checks that it does not fall.
  std::vector<float> progressAtReports;
  int speedReports = 0;
  // Either callback ends a download, and PumpUntil waits on this. Success alone would leave the
  // wait hanging on a failed download.
  bool Ended() const { return succeeded || !failures.empty(); }
};

// The version of the server's file the tests' partial files were begun with.
const std::string kVersion = "\"v1\"";

// A route of the file at version kVersion.
test::HttpRoute Versioned(test::HttpRoute route) {
  // The route is taken by value and the tag is appended, so headers the caller set, such as a
  // forged Content-Range, are still sent and the caller's own route is unchanged.
  route.headers.emplace_back("ETag", kVersion);
  return route;
}

class DownloadScriptTest : public test::WebTest {
 protected:
  // Lies two folders below the data path. An ofstream does not create missing folders, so a test
  // that places a file here or beside it creates the parent folders first.
  fs::path Target() const { return dataPath() / "bundles" / "sub" / "file.bin"; }
  // Both side file names are asked of DownloadScript, so the tests follow its naming rule and do
  // not hold a second copy of it.
  fs::path Partial() const { return DownloadScript::PartialPathOf(Target()); }
  fs::path Validator() const { return DownloadScript::ValidatorPathOf(Target()); }

  // A partial file as an earlier attempt left it, with the validator of the answer that began it ("": none).
  void WritePartial(const std::string& contents, const std::string& validator = kVersion) {
    // The streams below are temporaries, closed at the end of their statements, so the bytes are
    // on disk before a download looks. Opening truncates: writing 400 bytes over 1000 leaves 400.
    fs::create_directories(Partial().parent_path());
    std::ofstream(Partial(), std::ios::binary) << contents;
    // Clears the validator of an earlier case first, so that "" really means none. Removing a file
    // that is not there is no error.
    fs::remove(Validator());
    if (!validator.empty()) std::ofstream(Validator(), std::ios::binary) << validator;
  }

  // Runs the probe to its end (or its error).
  void Probe(DownloadScript& script, const std::string& url) {
    bool probed = false;
    // The lambda captures nothing and takes all it needs as parameters, because parameters are
    // copied into the coroutine's frame, while captures would stay in the temporary lambda object,
    // which is gone after this statement. The pointers stay good because this function pumps until
    // the flag is set.
    CoroutineHelper::Instance()->StartCoroutine(
        [](DownloadScript* s, std::string u, std::string p, bool* flag) -> engine::Routine {
          // A probe that throws has ended too. The error is dropped and the flag set after the
          // catch, so the pump stops in both cases; tests that care about the error start their
          // own coroutine.
          try {
            co_await s->GetFileSize(u, p, [flag](uint64_t) { *flag = true; });
          } catch (const std::exception&) {
          }
          *flag = true;
        }(&script, url, Target().string(), &probed));
    // A failed ASSERT returns from this helper only; the calling test goes on to its next line.
    ASSERT_TRUE(PumpUntil([&] { return probed; }));
  }

  // Starts the download and pumps until one of the two end callbacks has run. The callbacks write
  // to the local outcome by reference, which holds because it is returned only after the pump.
  Outcome Download(DownloadScript& script, const std::string& url) {
    Outcome outcome;
    CoroutineHelper::Instance()->StartCoroutine(script.DownloadFile(
        url, Target().string(), [](float) { ADD_FAILURE() << "onProgressChange is never called"; },
        [&outcome] { outcome.succeeded = true; }, [&outcome](const std::string& e) { outcome.failures.push_back(e); },
        [&outcome](DownloadScript& s) {
          ++outcome.speedReports;
          outcome.progressAtReports.push_back(s.progress);
        }));
    // EXPECT and not ASSERT: an ASSERT returns without a value, which does not compile in a
    // function that returns an Outcome.
    EXPECT_TRUE(PumpUntil([&] { return outcome.Ended(); }));
    return outcome;
  }

  std::string LastRange() const {
    auto requests = const_cast<DownloadScriptTest*>(this)->server().Requests();
    return requests.empty() ? std::string("<none>") : requests.back().Header("Range");
  }
};

TEST_F(DownloadScriptTest, ProbeReadsTheLengthAndNotesThePartialFile) {
  server().Route("/f", {.body = BinaryBody(1000)});
  WritePartial(BinaryBody(400));
  DownloadScript script;
  // The length must arrive by two ways, through the callback and in totalLength, so both are
  // compared with 1000. The 400 comes from the size of the partial file on disk, not from the
  // server.
  uint64_t reported = 0;
  bool done = false;
  CoroutineHelper::Instance()->StartCoroutine(
      [](DownloadScript* s, std::string u, std::string p, uint64_t* out, bool* flag) -> engine::Routine {
        co_await s->GetFileSize(u, p, [out](uint64_t length) { *out = length; });
        *flag = true;
      }(&script, server().Url("/f"), Target().string(), &reported, &done));
  ASSERT_TRUE(PumpUntil([&] { return done; }));
  EXPECT_EQ(reported, 1000u);
  EXPECT_EQ(script.totalLength, 1000u);
  EXPECT_EQ(script.GetAlreadyDownloaded(), 400u);
  EXPECT_EQ(ErrorCount("文件已存在，已下载400"), 1u);
  EXPECT_EQ(server().Requests().at(0).method, "HEAD");
}

TEST_F(DownloadScriptTest, ProbeOfAStreamedAnswerReadsItsLength) {
  // 1000 bytes in pieces of 64 make 16 pieces, the last of 40 bytes. The length has to come out
  // the same as for a body sent in one go.
  server().Route("/f", {.body = BinaryBody(1000), .pieceSize = 64, .pieceDelay = std::chrono::milliseconds(5)});
  DownloadScript script;
  Probe(script, server().Url("/f"));
  EXPECT_EQ(script.totalLength, 1000u);
}

TEST_F(DownloadScriptTest, ProbeOfAnAbsentFileIsAnErrorNotASize) {
  // The 404 page has a Content-Length too; it must not become the size of the file.
  DownloadScript script;
  // A marker that the failed probe must leave alone. Were the field reset or filled from the 404
  // page, the last check would no longer find 77.
  script.totalLength = 77;
  bool called = false;
  // Doubles as the end signal: the coroutine puts either the error text or "<no error>" here, so
  // the pump below ends even if nothing is thrown, and the test then fails with a clear value.
  std::string caught;
  CoroutineHelper::Instance()->StartCoroutine(
      [](DownloadScript* s, std::string u, std::string p, bool* flag, std::string* error) -> engine::Routine {
        try {
          co_await s->GetFileSize(u, p, [flag](uint64_t) { *flag = true; });
        } catch (const std::runtime_error& e) {
          *error = e.what();
        }
        if (error->empty()) *error = "<no error>";
      }(&script, server().Url("/missing"), Target().string(), &called, &caught));
  ASSERT_TRUE(PumpUntil([&] { return !caught.empty(); }));
  EXPECT_NE(caught, "<no error>");
  EXPECT_FALSE(called);
  EXPECT_EQ(script.totalLength, 77u);
}

// The plain resume, traced: the probe finds 1000 bytes on the server and 400 on disk, the GET asks
// for "bytes=400-" under If-Range "v1", and the 600 bytes that come are appended. With 1000
// reached, the partial file takes the final name and the validator is removed.
TEST_F(DownloadScriptTest, ResumesThePartialFileWithARangeAndRenamesWhenComplete) {
  const std::string body = BinaryBody(1000);
  server().Route("/f", Versioned({.body = body}));
  WritePartial(body.substr(0, 400));
  DownloadScript script;
  Probe(script, server().Url("/f"));
  const Outcome outcome = Download(script, server().Url("/f"));
  ASSERT_TRUE(outcome.succeeded) << (outcome.failures.empty() ? "" : outcome.failures[0]);
  EXPECT_EQ(LastRange(), "bytes=400-");
  EXPECT_EQ(server().Requests().back().Header("If-Range"), kVersion);
  EXPECT_EQ(ReadFile(Target()), body);
  EXPECT_FALSE(fs::exists(Partial()));
  EXPECT_FALSE(fs::exists(Validator()));
  EXPECT_FLOAT_EQ(script.progress, 1.0f);
  // Finished within a frame or so: no speed report, one call at the end.
  EXPECT_EQ(outcome.speedReports, 1);
  EXPECT_EQ(log().Count(engine::LogType::Info, "File successfully downloaded" + server().Url("/f")), 1u);
}

TEST_F(DownloadScriptTest, RangeStartsAtThePartialFileAsItIsNow) {
  const std::string body = BinaryBody(1000);
  server().Route("/f", Versioned({.body = body}));
  WritePartial(body.substr(0, 400));
  DownloadScript script;
  Probe(script, server().Url("/f"));
  // Grows the partial file from 400 to 500 bytes behind the script's back. A range from the probed
  // 400 would append bytes 400 to 499 a second time, so the offset has to come from the file's
  // size at the start of the download.
  WritePartial(body.substr(0, 500));
  const Outcome outcome = Download(script, server().Url("/f"));
  ASSERT_TRUE(outcome.succeeded);
  EXPECT_EQ(LastRange(), "bytes=500-");
  EXPECT_EQ(ReadFile(Target()), body);
}

TEST_F(DownloadScriptTest, CompleteFileSucceedsWithoutARequest) {
  fs::create_directories(Target().parent_path());
  std::ofstream(Target(), std::ios::binary) << BinaryBody(1000);
  server().Route("/f", {.body = BinaryBody(1000)});
  DownloadScript script;
  Probe(script, server().Url("/f"));
  // Counted after the probe, whose HEAD is already in the list; an equal count afterwards means
  // that the download itself sent nothing.
  const size_t before = server().Requests().size();
  const Outcome outcome = Download(script, server().Url("/f"));
  EXPECT_TRUE(outcome.succeeded);
  EXPECT_EQ(server().Requests().size(), before);
  EXPECT_EQ(ErrorCount("文件已下载完成，已下载1000"), 1u);
}

TEST_F(DownloadScriptTest, OversizedPartialFileIsDeletedAndFetchedWhole) {
  const std::string body = BinaryBody(1000);
  server().Route("/f", {.body = body});
  // 1200 bytes cannot be the start of a file of 1000. The partial file is dropped and the offset
  // falls to 0, which is why the request below carries no range although a validator was there.
  WritePartial(BinaryBody(1200));
  DownloadScript script;
  Probe(script, server().Url("/f"));
  ASSERT_EQ(script.GetAlreadyDownloaded(), 1200u);
  const Outcome outcome = Download(script, server().Url("/f"));
  ASSERT_TRUE(outcome.succeeded);
  EXPECT_EQ(LastRange(), "");
  EXPECT_EQ(ReadFile(Target()), body);
  EXPECT_EQ(ErrorCount("已下载部分异常过大，重新下载1200   1000   " + server().Url("/f")), 1u);
}

// Servers that answer the range request with something other than the asked part: nothing wrong ever
// stands under the final name, and at the latest the next attempt, starting again from empty, gets the
// whole file.
TEST_F(DownloadScriptTest, OddAnswersToTheRangeNeverLeaveAWrongFile) {
  const std::string body = BinaryBody(1000);
  struct Case {
    const char* name;
    test::HttpRoute route;
  };
  const std::vector<Case> cases = {
      // The loopback server slices every answer to a Range: a 2xx other than 206 carries only the tail,
      // which must not be taken for the whole file.
      {"2xx other than 206", Versioned({.status = 203, .body = body})},
      {"206 from the wrong start",
       Versioned({.status = 206, .body = body, .headers = {{"Content-Range", "bytes 0-999/1000"}}})},
      {"range beyond the server's file", Versioned({.status = 416, .headers = {{"Content-Range", "bytes */1000"}}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(Target());
    // Each case starts with no target and the same 400 bytes at "v1", so what one case left behind
    // cannot decide the next.
    WritePartial(body.substr(0, 400));
    server().Route("/f", c.route);
    bool done = false;
    for (int attempt = 0; attempt < 2 && !done; ++attempt) {
      // The second attempt meets a normal server. A case may succeed on the first attempt, if the
      // script starts again by itself, or on this one.
      if (attempt == 1) server().Route("/f", {.body = body});
      DownloadScript script;
      // Set by hand in place of a probe, so the odd route is asked for nothing but the download.
      script.totalLength = 1000;
      const Outcome outcome = Download(script, server().Url("/f"));
      done = outcome.succeeded;
      // Checked after a failed attempt as well: the target may be absent, but if it exists it has
      // to be the full body.
      if (fs::exists(Target())) {
        EXPECT_EQ(ReadFile(Target()), body);
      }
    }
    EXPECT_TRUE(done);
    EXPECT_FALSE(fs::exists(Partial()));
  }
}

TEST_F(DownloadScriptTest, RangeNotSatisfiableIsCheckedAgainstTheExpectedLength) {
  const std::string body = BinaryBody(1000);
  server().Route("/f", {.status = 416, .headers = {{"Content-Range", "bytes */1000"}}});
  // All 1000 bytes are there but were not seen by a probe, so the script asks for a range starting
  // at 1000. The 416 names a length of 1000, equal to both the partial file and the expected
  // length, and that makes the file complete without another byte.
  WritePartial(body);
  DownloadScript script;
  script.totalLength = 1000;
  Outcome outcome = Download(script, server().Url("/f"));
  EXPECT_TRUE(outcome.succeeded);
  EXPECT_EQ(ReadFile(Target()), body);

  // A partial file that is not of the expected length: 416 cannot make it complete.
  fs::remove(Target());
  // Now 600 bytes with 900 expected, while the server still names 1000. The numbers do not agree,
  // so the 416 is no proof of completeness and nothing may get the final name.
  WritePartial(body.substr(0, 600));
  DownloadScript other;
  other.totalLength = 900;
  outcome = Download(other, server().Url("/f"));
  EXPECT_FALSE(outcome.succeeded);
  EXPECT_FALSE(fs::exists(Target()));
}

TEST_F(DownloadScriptTest, FailedDownloadReportsTheErrorAndKeepsThePartialFile) {
  const std::string body = BinaryBody(1000);
  WritePartial(body.substr(0, 400));
  DownloadScript script;
  script.totalLength = 1000;
  // Nothing listens at this address, so the attempt fails before any byte arrives. The partial
  // file and its validator must both survive: without the validator the 400 bytes could not be
  // continued later.
  const Outcome outcome = Download(script, test::ClosedLoopbackUrl() + "/f");
  ASSERT_EQ(outcome.failures.size(), 1u);
  // The wording comes from the transfer, so the test asks only that there is some, and then that
  // the same text was logged once.
  EXPECT_FALSE(outcome.failures[0].empty());
  EXPECT_FALSE(outcome.succeeded);
  EXPECT_FALSE(fs::exists(Target()));
  EXPECT_EQ(ReadFile(Partial()), body.substr(0, 400));
  EXPECT_EQ(ReadFile(Validator()), kVersion);
  EXPECT_EQ(ErrorCount(outcome.failures[0]), 1u);
}

TEST_F(DownloadScriptTest, BrokenOffBodyLeavesAResumablePartialFileOnly) {
  // The server stops mid-body; what arrived stays beside the target, never under its name.
  const std::string body = BinaryBody(200000);
  // Four pieces of 50000 with 30 seconds between them: the body is still under way when the test
  // stops the server.
  server().Route("/f", Versioned({.body = body, .pieceSize = 50000, .pieceDelay = std::chrono::seconds(30)}));
  DownloadScript script;
  script.totalLength = body.size();
  Outcome outcome;
  // Started by hand and not through Download, which would pump to the end; here the test has to
  // step in while the body is half sent. The null progress callback is also part of what is tried.
  CoroutineHelper::Instance()->StartCoroutine(script.DownloadFile(
      server().Url("/f"), Target().string(), nullptr, [&] { outcome.succeeded = true; },
      [&](const std::string& e) { outcome.failures.push_back(e); }, [](DownloadScript&) {}));
  // Progress above 0 shows that body bytes have arrived. Stopping the server earlier could leave
  // nothing to keep.
  ASSERT_TRUE(PumpUntil([&] { return script.progress > 0.0f; }));
  EXPECT_LT(script.progress, 1.0f);
  server().Stop();
  ASSERT_TRUE(PumpUntil([&] { return outcome.Ended(); }));
  EXPECT_FALSE(outcome.succeeded);
  EXPECT_FALSE(fs::exists(Target()));
  ASSERT_TRUE(fs::exists(Partial()));
  // How many bytes reached the disk depends on timing, so the file is compared with a prefix of
  // its own length.
  EXPECT_EQ(ReadFile(Partial()), body.substr(0, fs::file_size(Partial())));
  // The version the bytes came from stays beside them, for the next attempt to resume against.
  EXPECT_EQ(ReadFile(Validator()), kVersion);
}

TEST_F(DownloadScriptTest, SlowDownloadReportsSpeedAndProgressOncePerSecond) {
  const std::string body = BinaryBody(40000);
  // Four pieces of 10000, 150 ms apart, keep the transfer going long enough for a report on the
  // way besides the one at the end; hence at least two below.
  server().Route("/f", {.body = body, .pieceSize = 10000, .pieceDelay = std::chrono::milliseconds(150)});
  DownloadScript script;
  script.totalLength = body.size();
  const Outcome outcome = Download(script, server().Url("/f"));
  ASSERT_TRUE(outcome.succeeded);
  // Frames of 0.02 s of game time: reports come once 50 frames passed with bytes moving.
  EXPECT_GE(outcome.speedReports, 2);
  // Starts at 1 because each report is compared with the one before it; with one report the loop
  // does not run.
  for (size_t i = 1; i < outcome.progressAtReports.size(); ++i)
    EXPECT_GE(outcome.progressAtReports[i], outcome.progressAtReports[i - 1]);
  EXPECT_FLOAT_EQ(outcome.progressAtReports.back(), 1.0f);
}

TEST_F(DownloadScriptTest, WithoutAProbeProgressStaysFiniteAndTheFileIsFetchedWhole) {
  const std::string body = BinaryBody(30000);
  server().Route("/f", {.body = body, .pieceSize = 10000, .pieceDelay = std::chrono::milliseconds(100)});
  // totalLength stays 0 here, so dividing the received bytes by it would give infinity or NaN.
  DownloadScript script;
  bool finite = true;
  bool ended = false;
  CoroutineHelper::Instance()->StartCoroutine(script.DownloadFile(
      server().Url("/f"), Target().string(), nullptr, [&] { ended = true; }, [&](const std::string&) { ended = true; },
      [](DownloadScript&) {}));
  // The second function looks at progress while pumping, since a bad value on the way could be
  // gone by the end. Both callbacks set ended; whether the download worked is read from the file.
  ASSERT_TRUE(PumpUntil([&] { return ended; }, [&] { finite = finite && std::isfinite(script.progress); }));
  EXPECT_TRUE(finite);
  EXPECT_EQ(ReadFile(Target()), body);
}

// An answer that is no 2xx and no error (a 304, or a 3xx the transfer does not follow) writes nothing:
// the partial file is neither taken for the whole file nor dropped, with or without a probe.
TEST_F(DownloadScriptTest, AnAnswerWithoutTheFileFailsAndKeepsThePartialFile) {
  const std::string body = BinaryBody(1000);
  server().Route("/f", {.status = 304});
  // 0 stands for no probe, 1000 for a known length. Without a known length nothing contradicts a
  // 400 byte file, so the status alone has to stop it from being taken as whole.
  for (const uint64_t probed : {uint64_t{0}, uint64_t{1000}}) {
    SCOPED_TRACE(probed);
    WritePartial(body.substr(0, 400));
    DownloadScript script;
    script.totalLength = probed;
    const Outcome outcome = Download(script, server().Url("/f"));
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_EQ(outcome.failures, std::vector<std::string>{"HTTP error 304"});
    EXPECT_FALSE(fs::exists(Target()));
    EXPECT_EQ(ReadFile(Partial()), body.substr(0, 400));
  }
}

// The same size, and no byte where it was.
std::string ChangedBody(const std::string& body) {
  std::string changed = body;
  // XOR with a constant other than 0 changes each byte, for example 0x00 to 0x5a and 0xff to 0xa5.
  // The cast is there because ^ works on int.
  for (char& c : changed) c = static_cast<char>(c ^ 0x5a);
  return changed;
}

// A download cut at 400 of 1000 bytes, then the file changed on the server (same size): the next run
// gets the new file whole, not the old start with the new end.
TEST_F(DownloadScriptTest, ACutDownloadKeepsItsVersionAndTheNextRunGetsTheChangedFileWhole) {
  const std::string before = BinaryBody(1000);
  // Same length on purpose: 400 old bytes joined to 600 new ones also make 1000, so a check of the
  // length alone would accept the mixture. Only the validator can tell the versions apart.
  const std::string after = ChangedBody(before);
  struct Case {
    const char* name;
    test::HttpFields first;
    test::HttpFields second;
    // What the server sends once the file has changed; kept, below, is the validator that must lie
    // beside the partial file after the cut and return as If-Range.
    std::string kept;
  };
  const std::string date = "Mon, 01 Jan 2024 00:00:00 GMT";
  const std::vector<Case> cases = {
      {"by ETag", {{"ETag", "\"v1\""}}, {{"ETag", "\"v2\""}}, "\"v1\""},
      {"by date", {{"Last-Modified", date}}, {{"Last-Modified", "Tue, 02 Jan 2024 00:00:00 GMT"}}, date},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(Target());
    // The server breaks off after 400 of the 1000 bytes, so the partial file and validator here
    // are written by the script itself and not by WritePartial.
    server().Route("/f", {.body = before, .headers = c.first, .breakAfter = 400});
    DownloadScript cut;
    Probe(cut, server().Url("/f"));
    EXPECT_FALSE(Download(cut, server().Url("/f")).succeeded);
    ASSERT_EQ(ReadFile(Partial()), before.substr(0, 400));
    EXPECT_EQ(ReadFile(Validator()), c.kept);

    // The old validator no longer matches, so the server answers with the whole new file. The
    // script must overwrite its 400 bytes and not append: appending would give 1400.
    server().Route("/f", {.body = after, .headers = c.second});
    DownloadScript next;
    Probe(next, server().Url("/f"));
    const Outcome outcome = Download(next, server().Url("/f"));
    ASSERT_TRUE(outcome.succeeded);
    EXPECT_EQ(server().Requests().back().Header("If-Range"), c.kept);
    EXPECT_EQ(ReadFile(Target()), after);
    EXPECT_FALSE(fs::exists(Partial()));
    EXPECT_FALSE(fs::exists(Validator()));
  }
}

// Whatever the server does with "If-Range", a partial file is continued only with bytes of its own
// version.
TEST_F(DownloadScriptTest, APartialFileIsContinuedOnlyWithBytesOfItsOwnVersion) {
  const std::string before = BinaryBody(1000);
  const std::string after = ChangedBody(before);
  struct Case {
    const char* name;
    // The validator stored beside the 400 old bytes; "" means that no validator file exists.
    std::string kept;
    test::HttpRoute route;
    std::string result;
    // The Range headers of the GETs, in order.
    std::vector<std::string> ranges;
  };
  const test::HttpFields changed = {{"ETag", "\"v2\""}};
  // With If-Range honoured one GET is enough: the server sends the rest if the version matches and
  // the whole file if not. With it ignored a 206 of the wrong version comes back, so a second GET
  // without a range must follow. With no validator the first GET already asks for the whole file.
  const std::vector<Case> cases = {
      {"unchanged", kVersion, Versioned({.body = before}), before, {"bytes=400-"}},
      {"changed", kVersion, {.body = after, .headers = changed}, after, {"bytes=400-"}},
      {"changed, If-Range ignored",
       kVersion,
       {.body = after, .headers = changed, .honourIfRange = false},
       after,
       {"bytes=400-", ""}},
      {"changed, If-Range ignored, no version named",
       kVersion,
       {.body = after, .honourIfRange = false},
       after,
       {"bytes=400-", ""}},
      {"partial without a validator", "", Versioned({.body = after}), after, {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(Target());
    WritePartial(before.substr(0, 400), c.kept);
    server().Route("/f", c.route);
    // The server's list grows over all cases, so this marks where the present one begins.
    const size_t earlier = server().Requests().size();
    DownloadScript script;
    Probe(script, server().Url("/f"));
    const Outcome outcome = Download(script, server().Url("/f"));
    ASSERT_TRUE(outcome.succeeded) << (outcome.failures.empty() ? "" : outcome.failures[0]);
    EXPECT_EQ(ReadFile(Target()), c.result);
    EXPECT_FALSE(fs::exists(Validator()));
    std::vector<std::string> ranges;
    const auto requests = server().Requests();
    // Skips the probe's HEAD, leaving the GETs in the order they were sent.
    for (size_t i = earlier; i < requests.size(); ++i)
      if (requests[i].method == "GET") ranges.push_back(requests[i].Header("Range"));
    EXPECT_EQ(ranges, c.ranges);
  }
  // Counted after the loop: of the five cases one has a partial file without a validator, so the
  // warning must appear once and not for the others.
  EXPECT_EQ(ErrorCount("has no validator of the version it came from"), 1u);
}

TEST(DownloadStepsTest, ReconcileDecidesWhatOfTheLocalFilesStandsAndWhereTheRangeStarts) {
  using Action = Steps::Reconciled::Action;
  const std::string v = "\"v1\"";
  struct Case {
    const char* name;
    // In order: the expected length (0 if unknown), the length the probe noted, the target's size
    // now, the partial file's size now, and the validator. nullopt means that the file does not
    // exist.
    Steps::LocalFiles files;
    Action action;
    // The defaults say that nothing is removed or reported, and they are compared too. A row that
    // stops early therefore claims that the rest does not happen.
    bool removeTarget = false;
    bool removePartial = false;
    uint64_t offset = 0;
    uint64_t alreadyDownloaded = 0;
    // Lengths above the expected one, target before partial: with 1000 expected, a target of 1200
    // and a partial of 1100 give {1200, 1100}. A partial file that outgrew the length after the
    // probe is removed but not listed.
    std::vector<uint64_t> oversized = {};
    bool removeValidator = false;
    bool unvalidated = false;
  };
  // Offset and alreadyDownloaded can differ: with 400 bytes probed and 700 now, the range starts
  // at 700 while alreadyDownloaded stays 400.
  const std::vector<Case> cases = {
      {"no file", {1000, 0, std::nullopt, std::nullopt}, Action::Fetch},
      {"partial shorter", {1000, 400, std::nullopt, 400, v}, Action::Fetch, false, false, 400, 400},
      {"partial grown since the probe", {1000, 400, std::nullopt, 700, v}, Action::Fetch, false, false, 700, 400},
      {"partial of the full length",
       {1000, 1000, std::nullopt, 1000, v},
       Action::CommitPartial,
       false,
       false,
       0,
       0,
       {},
       true},
      // Without a probe that saw it whole, the server's answer to a range at the end decides.
      {"partial of the full length, unprobed", {1000, 0, std::nullopt, 1000, v}, Action::Fetch, false, false, 1000, 0},
      {"partial longer", {1000, 1200, std::nullopt, 1200, v}, Action::Fetch, false, true, 0, 0, {1200}, true},
      {"partial longer since the probe",
       {1000, 400, std::nullopt, 1200, v},
       Action::Fetch,
       false,
       true,
       0,
       0,
       {},
       true},
      {"leftover partial of an empty file",
       {0, 300, std::nullopt, 300, v},
       Action::Fetch,
       false,
       true,
       0,
       0,
       {300},
       true},
      {"finished file", {1000, 1000, 1000, std::nullopt}, Action::Finished},
      {"finished file, unprobed", {0, 0, 1000, std::nullopt}, Action::Finished},
      {"finished file of another length", {1000, 700, 700, 400, v}, Action::Fetch, true, false, 400, 400},
      {"finished and partial files too long",
       {1000, 1200, 1200, 1100, v},
       Action::Fetch,
       true,
       true,
       0,
       0,
       {1200, 1100},
       true},
      // Bytes that no validator ties to one version of the file are never continued, nor committed.
      {"partial without a validator",
       {1000, 400, std::nullopt, 400},
       Action::Fetch,
       false,
       true,
       0,
       0,
       {},
       false,
       true},
      {"complete partial without a validator",
       {1000, 1000, std::nullopt, 1000},
       Action::Fetch,
       false,
       true,
       0,
       0,
       {},
       false,
       true},
      {"finished file of another length, partial without a validator",
       {1000, 700, 700, 400},
       Action::Fetch,
       true,
       true,
       0,
       0,
       {},
       false,
       true},
      {"validator without its partial",
       {1000, 0, std::nullopt, std::nullopt, v},
       Action::Fetch,
       false,
       false,
       0,
       0,
       {},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Steps::Reconciled local = Steps::ReconcileLocalFiles(c.files);
    EXPECT_EQ(local.action, c.action);
    EXPECT_EQ(local.removeTarget, c.removeTarget);
    EXPECT_EQ(local.removePartial, c.removePartial);
    EXPECT_EQ(local.removeValidator, c.removeValidator);
    EXPECT_EQ(local.unvalidated, c.unvalidated);
    // The other two actions send no request, so their offset, count and If-Range have no meaning
    // and are not compared.
    if (c.action == Action::Fetch) {
      EXPECT_EQ(local.offset, c.offset);
      EXPECT_EQ(local.alreadyDownloaded, c.alreadyDownloaded);
      // A range goes only "If-Range" the server's file is still the partial file's version.
      EXPECT_EQ(local.ifRange, c.offset > 0 ? c.files.validator : "");
    }
    EXPECT_EQ(local.oversized, c.oversized);
  }
}

TEST(DownloadStepsTest, ReadAnswerDecidesWhetherThePartialFileIsTheFileOrMustStartAgain) {
  using Kind = Steps::Verdict::Kind;
  using Result = engine::WebRequestResult;
  struct Case {
    const char* name;
    // In order: the transfer's result, the status, the error text, Content-Range, Content-Length
    // and the ETag. A row that stops before the ETag is an answer that names no version.
    Steps::Answer answer;
    uint64_t offset;
    uint64_t totalLength;
    // The partial file's size after the answer was written: 400 bytes there before and 600
    // received give 1000.
    uint64_t partialLength;
    Kind kind;
    // The length the file must have, for a complete or incomplete one (0: whatever came).
    uint64_t expected = 0;
    // What the request sent as "If-Range" (with its range).
    std::string ifRange = "\"v1\"";
  };
  // Bytes 400 to 999 are 600 bytes that begin where the request asked, so they fit onto the
  // partial file.
  const Steps::Answer resumed{Result::Success, 206, "", "bytes 400-999/1000", "600", "\"v1\""};
  // Appending these 1000 bytes to the 400 there gives 1400, so the start named in Content-Range
  // must equal the offset.
  const Steps::Answer fromTheStart{Result::Success, 206, "", "bytes 0-999/1000", "1000", "\"v1\""};
  // The "*" leaves the total open; with no probe either there is no length to check against, and
  // expected becomes 0.
  const Steps::Answer ofNoTotal{Result::Success, 206, "", "bytes 400-999/*", "", "\"v1\""};
  // Names no version and is still accepted at the matching length, unlike a 206 without one; a 416
  // that names a different version starts the file again.
  const Steps::Answer notSatisfiable{Result::ProtocolError, 416, "", "bytes */1000", ""};
  // The status is judged as well as the result: the 304 arrives as Success and still fails, since
  // it brings no file. A 416 helps only a request that had a range; without one it is a plain
  // failure.
  const std::vector<Case> cases = {
      {"206 from the asked start", resumed, 400, 1000, 1000, Kind::Complete, 1000},
      {"206 from the asked start, unprobed", resumed, 400, 0, 1000, Kind::Complete, 1000},
      {"206 that stops short", resumed, 400, 1000, 900, Kind::Incomplete, 1000},
      {"206 from another start", fromTheStart, 400, 1000, 1400, Kind::Restart},
      {"206 without a Content-Range", {Result::Success, 206, "", "", "600", "\"v1\""}, 400, 1000, 1000, Kind::Restart},
      {"206 of no stated total", ofNoTotal, 400, 0, 1000, Kind::Complete, 0},
      // A server that ignores "If-Range" answers with a part of whatever it holds now.
      {"206 of another version",
       {Result::Success, 206, "", "bytes 400-999/1000", "600", "\"v2\""},
       400,
       1000,
       1000,
       Kind::Restart},
      {"206 naming no version",
       {Result::Success, 206, "", "bytes 400-999/1000", "600"},
       400,
       1000,
       1000,
       Kind::Restart},
      {"206 of another version, refused by the handler",
       {Result::DataProcessingError, 206, "another version", "bytes 400-999/1000", "600", "\"v2\""},
       400,
       1000,
       400,
       Kind::Restart},
      // The handler started the file again for it: it holds the whole answer.
      {"200 to a range, whole", {Result::Success, 200, "", "", "1000"}, 400, 1000, 1000, Kind::Complete, 1000},
      {"200 to a range of a changed file",
       {Result::Success, 200, "", "", "1000", "\"v2\""},
       400,
       1000,
       1000,
       Kind::Complete,
       1000},
      {"200 to a range, only the tail", {Result::Success, 200, "", "", "600"}, 400, 1000, 600, Kind::Incomplete, 1000},
      {"200 of no length", {Result::Success, 200, "", "", ""}, 0, 0, 777, Kind::Complete, 0, ""},
      {"416 at the end of the file", notSatisfiable, 1000, 1000, 1000, Kind::Complete, 1000},
      {"416 at the end of another version",
       {Result::ProtocolError, 416, "", "bytes */1000", "", "\"v2\""},
       1000,
       1000,
       1000,
       Kind::Restart},
      {"416 before the end", notSatisfiable, 600, 900, 600, Kind::Restart},
      {"416 of an unknown length", {Result::ProtocolError, 416, "", "", ""}, 600, 0, 600, Kind::Restart},
      {"416 to no range", notSatisfiable, 0, 1000, 0, Kind::Failed, 0, ""},
      {"broken off", {Result::ConnectionError, 200, "connection lost", "", "1000"}, 0, 1000, 300, Kind::Failed, 0, ""},
      {"404", {Result::ProtocolError, 404, "", "", "120"}, 400, 1000, 400, Kind::Failed},
      {"304", {Result::Success, 304, "", "", ""}, 400, 0, 400, Kind::Failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Steps::Verdict verdict = Steps::ReadAnswer(c.answer, c.offset, c.ifRange, c.totalLength, c.partialLength);
    EXPECT_EQ(verdict.kind, c.kind);
    // The expected length has meaning for these two kinds only, where it is set against the
    // partial file's size.
    if (c.kind == Kind::Complete || c.kind == Kind::Incomplete) {
      EXPECT_EQ(verdict.expected, c.expected);
    }
  }
}

// A weak tag does not promise equal bytes, so it cannot vouch for joining two parts, and the date
// is used in its place. A tag with a line break would add a header line of its own when sent back
// as If-Range, so it is passed over too.
TEST(DownloadStepsTest, AValidatorIsAStrongETagElseTheLastModifiedDate) {
  struct Case {
    const char* name;
    std::string etag;
    std::string lastModified;
    // "" means that nothing usable was sent; a partial file begun with such an answer is not
    // continued later but fetched whole.
    std::string validator;
  };
  const std::string date = "Wed, 21 Oct 2015 07:28:00 GMT";
  const std::vector<Case> cases = {
      {"strong ETag", "\"abc\"", date, "\"abc\""},
      {"weak ETag", "W/\"abc\"", date, date},
      {"no ETag", "", date, date},
      {"neither", "", "", ""},
      {"weak ETag alone", "W/\"abc\"", "", ""},
      {"ETag with a line break", "\"a\r\nX-Injected: 1\"", date, date},
      {"ETag too long for a header", std::string(Steps::kMaxValidator + 1, 'e'), "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Steps::ValidatorOf(c.etag, c.lastModified), c.validator);
  }
}

}  // namespace
