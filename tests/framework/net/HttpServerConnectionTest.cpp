// [HttpServer.HttpServerConnection] the blocking GET against the loopback server, and the arguments
// both calls refuse before anything is sent.
#include "framework/net/HttpServerConnection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>

#include "support/HttpTestServer.h"
#include "support/Loopback.h"

namespace HttpServer {
namespace {

// Each test calls HttpServerConnection's static methods against a loopback server owned by the
// fixture, then checks the result and what the server recorded. Four outcomes are kept apart: an
// HTTP answer of whatever status gives a response, another scheme gives null, a network failure
// throws HttpRequestError and a bad argument throws ArgumentError. A route has to be set before
// the call, since the GET returns only once it has its outcome. GoogleTest makes a new fixture for
// each test, so no requests carry over.
class HttpServerConnectionTest : public ::testing::Test {
 protected:
  test::HttpTestServer server;
};

TEST_F(HttpServerConnectionTest, GetSendsTheDefaultUserAgentAndNoCookieWhenNoneAreGiven) {
  // The explicit length 3 keeps the NUL in the body; built from the bare literal, the string would
  // end after "a" and a truncated Text() would go unnoticed.
  server.Route("/list", {.body = std::string("a\0b", 3), .headers = {{"X-Served-By", "loopback"}}});
  const auto response = HttpServerConnection::CreateGetHttpResponse(server.Url("/list"), std::nullopt, "", "");

  ASSERT_NE(response, nullptr);
  EXPECT_EQ(response->StatusCode(), 200);
  EXPECT_EQ(response->Text(), std::string("a\0b", 3));
  // Asked for in lower case though routed as "X-Served-By": the lookup must not depend on case.
  EXPECT_EQ(response->GetResponseHeader("x-served-by"), "loopback");
  ASSERT_EQ(server.Requests().size(), 1u);
  const auto request = server.Requests()[0];
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.Header("User-Agent"), HttpServerConnection::DefaultUserAgent);
  // Empty cookies must leave the header out altogether, not send it with an empty value.
  EXPECT_FALSE(request.HasHeader("Cookie"));
}

TEST_F(HttpServerConnectionTest, GetSendsTheGivenUserAgentAndCookies) {
  server.Route("/list", {.body = "ok"});
  const auto response =
      HttpServerConnection::CreateGetHttpResponse(server.Url("/list"), 5000, "Tester/1.0", "sid=42; lang=en");

  ASSERT_NE(response, nullptr);
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].Header("User-Agent"), "Tester/1.0");
  EXPECT_EQ(server.Requests()[0].Header("Cookie"), "sid=42; lang=en");
}

TEST_F(HttpServerConnectionTest, ErrorStatusIsStillAnHttpResponse) {
  server.Route("/gone", {.status = 404, .body = "missing"});
  const auto response = HttpServerConnection::CreateGetHttpResponse(server.Url("/gone"), std::nullopt, "", "");

  ASSERT_NE(response, nullptr);
  EXPECT_EQ(response->StatusCode(), 404);
  EXPECT_EQ(response->Text(), "missing");
}

TEST_F(HttpServerConnectionTest, TimeLimitIsInMilliseconds) {
  // The numbers tell the units apart: 300 ms runs out long before the 30 s delay, while 300 s
  // would outlast it, so "late" would arrive and the FAIL below would run.
  server.Route("/slow", {.body = "late", .delay = std::chrono::seconds(30)});
  try {
    HttpServerConnection::CreateGetHttpResponse(server.Url("/slow"), 300, "", "");
    FAIL() << "a server silent past the limit gave an answer";
  } catch (const HttpRequestError& e) {
    EXPECT_TRUE(e.TimedOut()) << e.what();
    EXPECT_NE(std::string(e.what()).find("Request timeout"), std::string::npos) << e.what();
  }
}

TEST_F(HttpServerConnectionTest, RefusedConnectionPassesToTheCaller) {
  const std::string url = test::ClosedLoopbackUrl() + "/list";
  try {
    HttpServerConnection::CreateGetHttpResponse(url, 2000, "", "");
    FAIL() << "a closed port gave an answer";
  } catch (const HttpRequestError& e) {
    // The refusal comes well within the 2000 ms limit, so it must not be reported as a timeout.
    EXPECT_FALSE(e.TimedOut()) << e.what();
    EXPECT_NE(std::string(e.what()).find(url), std::string::npos) << e.what();
  }
}

TEST_F(HttpServerConnectionTest, AddressThatIsNotHttpHasNoHttpResponse) {
  // An absolute address with another scheme returns null without throwing, unlike the relative
  // "/list" below, which is refused as an argument.
  EXPECT_EQ(HttpServerConnection::CreateGetHttpResponse("file:///etc/hostname", std::nullopt, "", ""), nullptr);
  EXPECT_EQ(HttpServerConnection::CreateGetHttpResponse("ftp://127.0.0.1/list", std::nullopt, "", ""), nullptr);
}

TEST_F(HttpServerConnectionTest, GetRefusesBadArgumentsBeforeSending) {
  struct Case {
    const char* name;
    std::string url;
    std::optional<int> timeout;
    std::string userAgent;
    std::string cookies;
    // The argument the error must name, so a case cannot pass because a different one was refused.
    const char* param;
  };
  const std::string url = server.Url("/list");
  const Case cases[] = {
      {"empty url", "", std::nullopt, "", "", "url"},
      {"relative url", "/list", std::nullopt, "", "", "url"},
      {"zero time limit", url, 0, "", "", "timeout"},
      {"negative time limit", url, -5, "", "", "timeout"},
      {"line break in the cookies", url, std::nullopt, "", "sid=1\r\nX-Admin: yes", "cookies"},
      {"NUL in the cookies", url, std::nullopt, "", std::string("sid=1\0x", 7), "cookies"},
      {"line break in the user agent", url, std::nullopt, "Tester\nX-Admin: yes", "", "userAgent"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      HttpServerConnection::CreateGetHttpResponse(c.url, c.timeout, c.userAgent, c.cookies);
      // Unlike FAIL(), this does not return from the test, so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const ArgumentError& e) {
      EXPECT_EQ(e.ParamName(), c.param) << e.what();
    }
  }
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HttpServerConnectionTest, PostNeverSendsAnything) {
  struct Case {
    const char* name;
    std::string url;
    std::optional<std::string> encoding;
    const char* param;  // null: refused as a whole, not for one argument
  };
  const Case cases[] = {
      {"empty url", "", "utf-8", "url"},
      {"empty url and no encoding", "", std::nullopt, "url"},
      {"no encoding", server.Url("/login"), std::nullopt, "requestEncoding"},
      {"every argument given", server.Url("/login"), "utf-8", nullptr},
  };
  const std::map<std::string, std::string> parameters = {{"account", "ann"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      HttpServerConnection::CreatePostHttpResponse(c.url, parameters, 1000, "", c.encoding, {});
      ADD_FAILURE() << "no error";
    } catch (const ArgumentError& e) {
      ASSERT_NE(c.param, nullptr) << e.what();
      EXPECT_EQ(e.ParamName(), c.param);
    } catch (const std::logic_error& e) {
      // Handlers are tried in order, so an ArgumentError is judged above and only other logic
      // errors arrive here; just the case with every argument given may end this way.
      EXPECT_EQ(c.param, nullptr) << e.what();
    }
  }
  EXPECT_TRUE(server.Requests().empty());
}

}  // namespace
}  // namespace HttpServer
