// [WebRequestMgr] which callbacks a GET calls for each outcome, against the loopback server and on the
// routine host the scripts use.
#include "framework/net/WebRequestMgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/core/CoroutineHelper.h"
#include "framework/net/WebRequestData.h"
#include "framework/net/WebRequestResponseData.h"
#include "support/Loopback.h"
#include "support/WebTestSupport.h"

namespace {

using engine::WebRequestResult;

// What a callback saw of the response while it ran.
struct Seen {
  // -1 differs from the 0 reported when no HTTP answer came, so a test that expects 0 also proves
  // that a callback filled this in.
  long code = -1;
  std::string text;
  std::vector<uint8_t> bytes;
  std::string error;
};

// Tests build their request with Data, hand it to Run, then compare calls and seen. The callbacks
// capture the fixture, so they must not run after it is gone.
class WebRequestMgrTest : public test::WebTest {
 protected:
  // Every callback set, each recording its name (and the response) when called.
  WebRequestData Data(const std::string& url) {
    // The time-out callback takes no response and records only its name, so after an error
    // followed by a time-out, seen still holds what the error callback saw.
    return WebRequestData(url, Record("ok"), Record("error"), Record("fail"), [this] { calls.push_back("timeout"); });
  }

  WebRequestData::ResponseAction Record(std::string name) {
    // The name is captured by value because the callback runs long after Record has returned.
    return [this, name](const WebRequestResponseData& response) {
      calls.push_back(name);
      // The values are copied out while the callback runs, so the tests can check them later
      // without holding on to the response.
      seen = {response.responseCode(), response.ResponseTxt(), response.ResponseData(), response.error()};
    };
  }

  // Runs the GET on the scripts' routine host until a callback was called.
  void Run(WebRequestData data) {
    // calls must be empty on entry: the wait below ends as soon as it holds an entry, so a
    // leftover one would end it before the request had finished. A failed ASSERT here leaves only
    // Run, and the calling test goes on to its own checks.
    CoroutineHelper* host = CoroutineHelper::Instance();
    ASSERT_NE(host, nullptr);
    host->StartCoroutine(WebRequestMgr::WebRequestGet(std::move(data)));
    ASSERT_TRUE(PumpUntil([this] { return !calls.empty(); }));
    // A few more frames: nothing else may follow the first report.
    player().RunFrames(3, 0.02f);
  }

  // Callback names in the order they ran; a repeated or extra call shows up as an extra entry.
  std::vector<std::string> calls;
  Seen seen;
};

using Calls = std::vector<std::string>;

TEST_F(WebRequestMgrTest, EachOutcomeCallsItsCallbacksInOrder) {
  struct Case {
    const char* name;
    WebRequestResult result;
    const char* error;
    Calls expected;
  };
  // The result and the error text are judged separately. ConnectionError with "Request timeout"
  // calls error and then timeout, while DataProcessingError with the same text calls timeout
  // alone. With any other text, DataProcessingError falls back to error.
  const Case cases[] = {
      {"success", WebRequestResult::Success, "", {"ok"}},
      {"HTTP error status", WebRequestResult::ProtocolError, "", {"fail"}},
      {"network error", WebRequestResult::ConnectionError, "Couldn't connect to server", {"error"}},
      {"time-out that is a network error", WebRequestResult::ConnectionError, "Request timeout", {"error", "timeout"}},
      {"time-out alone", WebRequestResult::DataProcessingError, "Request timeout", {"timeout"}},
      // Neither a network error nor a time-out: still reported, never silent.
      {"other error", WebRequestResult::DataProcessingError, "Cannot write the body", {"error"}},
      {"failure without text", WebRequestResult::ConnectionError, "", {"error"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture is shared by all rows, so without this the names from earlier rows would pile
    // up.
    calls.clear();
    WebRequestMgr::ReportWebResult(Data("http://127.0.0.1/"), WebRequestResponseData(), c.result, c.error);
    EXPECT_EQ(calls, c.expected);
  }
}

TEST_F(WebRequestMgrTest, MissingCallbacksAreSkipped) {
  // Default-built data has no callbacks set, so this report, which would call both error and
  // timeout, must pass over both.
  WebRequestData data;
  WebRequestMgr::ReportWebResult(data, WebRequestResponseData(), WebRequestResult::ConnectionError, "Request timeout");

  // With only this one set, the missing error callback must not stop the report from reaching the
  // time-out. The success after it has no callback to call, so exactly one entry remains.
  data.SetOnTimeOut([this] { calls.push_back("timeout"); });
  WebRequestMgr::ReportWebResult(data, WebRequestResponseData(), WebRequestResult::ConnectionError, "Request timeout");
  WebRequestMgr::ReportWebResult(data, WebRequestResponseData(), WebRequestResult::Success, "");
  EXPECT_EQ(calls, Calls{"timeout"});
}

TEST_F(WebRequestMgrTest, OkAnswerCallsOnFinishOKWithTheBody) {
  server().Route("/servers", {.body = "{\"Groups\":[]}"});
  Run(Data(server().Url("/servers")));

  EXPECT_EQ(calls, Calls{"ok"});
  EXPECT_EQ(seen.code, 200);
  EXPECT_EQ(seen.text, "{\"Groups\":[]}");
  EXPECT_EQ(seen.error, "");
  ASSERT_EQ(server().Requests().size(), 1u);
  EXPECT_EQ(server().Requests()[0].method, "GET");
}

TEST_F(WebRequestMgrTest, NotFoundAnswerCallsOnFinishFailOnly) {
  // An HTTP error status is still a complete answer: the fail callback can read both the code and
  // the body, and the error callback stays silent.
  server().Route("/gone", {.status = 404, .body = "no such list"});
  Run(Data(server().Url("/gone")));

  EXPECT_EQ(calls, Calls{"fail"});
  EXPECT_EQ(seen.code, 404);
  EXPECT_EQ(seen.text, "no such list");
}

TEST_F(WebRequestMgrTest, RefusedConnectionCallsOnErrorOnly) {
  Run(Data(test::ClosedLoopbackUrl() + "/servers"));

  EXPECT_EQ(calls, Calls{"error"});
  // No server answered, so there is no HTTP status to report.
  EXPECT_EQ(seen.code, 0);
  EXPECT_NE(seen.error, "");
  // The error text decides whether the time-out callback runs too, so a refused connection must
  // not carry this one.
  EXPECT_NE(seen.error, "Request timeout");
}

TEST_F(WebRequestMgrTest, ServerSilentPastTheTimeLimitCallsOnErrorThenOnTimeOut) {
  // The answer is held back far longer than the limit set below, so the limit is what ends the
  // request.
  server().Route("/slow", {.body = "late", .delay = std::chrono::seconds(30)});
  WebRequestData data = Data(server().Url("/slow"));
  data.SetTimeout(1);
  Run(std::move(data));

  EXPECT_EQ(calls, (Calls{"error", "timeout"}));
  EXPECT_EQ(seen.error, "Request timeout");
}

TEST_F(WebRequestMgrTest, ResponseBytesAreCopiesOfTheBody) {
  const std::string body = BinaryBody(5000);
  server().Route("/blob", {.body = body});
  WebRequestData data(server().Url("/blob"), nullptr, nullptr, nullptr, nullptr);
  std::vector<uint8_t> again;
  data.SetOnFinishOK([&](const WebRequestResponseData& response) {
    // The first result is changed in place before the second is read. If both shared one buffer,
    // the second read would return flipped bytes and the comparison with the body would fail.
    std::vector<uint8_t> first = response.ResponseData();
    for (uint8_t& byte : first) byte ^= 0xFF;
    again = response.ResponseData();
    calls.push_back("ok");
  });
  Run(std::move(data));

  ASSERT_EQ(calls, Calls{"ok"});
  EXPECT_TRUE(Bytes(again) == body);
}

TEST_F(WebRequestMgrTest, ResponseWithoutRequestIsEmpty) {
  // With no request behind it, each getter must return an empty value or 0. The direct calls to
  // ReportWebResult above pass such a response, and Record's callbacks read all four getters.
  const WebRequestResponseData response;
  EXPECT_EQ(response.ResponseTxt(), "");
  EXPECT_TRUE(response.ResponseData().empty());
  EXPECT_EQ(response.error(), "");
  EXPECT_EQ(response.responseCode(), 0);
}

TEST_F(WebRequestMgrTest, ExceptionFromACallbackReachesTheRoutineHost) {
  server().Route("/servers", {.body = "[]"});
  WebRequestData data(server().Url("/servers"), nullptr, nullptr, nullptr, nullptr);
  data.SetOnFinishOK([this](const WebRequestResponseData&) {
    // The name is recorded before the throw; otherwise calls would stay empty and Run would wait
    // in vain.
    calls.push_back("ok");
    throw std::runtime_error("script handler failed");
  });
  Run(std::move(data));

  EXPECT_EQ(calls, Calls{"ok"});
  // The exception is logged by the host and does not escape into the test, and each text is
  // counted once, so the failure is neither swallowed nor logged twice.
  EXPECT_EQ(ErrorCount("Exception in CoroutineHelper.coroutine"), 1u);
  EXPECT_EQ(ErrorCount("script handler failed"), 1u);
}

}  // namespace
