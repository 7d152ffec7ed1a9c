// [http_lua] the HTTP helpers and their records as the scripts use them against the loopback server: a
// server list fetched and read into its records, a GET waited on from a script routine, the blocking
// GET, a throw-away worker, the notice record and the coordinate conversions; the Lua stack left as it
// was after every chunk.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/net/HttpServerConnection.h"
#include "support/ExportsFixture.h"
#include "support/WebTestSupport.h"

namespace {

constexpr const char* kServerList = R"({"Groups": [
  {"Order": 1, "Name": "Dawn", "Servers": [{"Id": 7, "Info": "new", "Status": 1, "Url": "192.0.2.7:7000"}]},
  {"Order": 2, "Name": "Dusk", "Servers": []}
]})";

class HttpLuaTest : public test::ExportsFixture<test::WebTest> {
 protected:
  void SetUp() override {
    ExportsFixture::SetUp();
    Run("RESULT = nil");
  }
  void SetUrl(const std::string& path) { Run("URL = '" + server().Url(path) + "'"); }
  // Runs frames until a callback set RESULT; its text, or "<none>" when none came.
  std::string AwaitResult() {
    const bool came = PumpUntil([this] { return Run("return tostring(RESULT)") != "nil"; });
    return came ? Run("return RESULT") : std::string("<none>");
  }
};

// What every GET of these tests does with its outcome: the list read into its records, or what went
// wrong, into RESULT.
constexpr const char* kFetchServerList = R"(
  local function Report(response)
    local ok, list = pcall(ServerListResponse.FromJson, response.ResponseTxt)
    if not ok then RESULT = 'unreadable: ' .. list return end
    local first = list.Groups[1]
    local ip, port = first.Servers[1]:SpitUrl()
    RESULT = #list.Groups .. ' groups, first ' .. first.Name .. ' at ' .. ip .. ' ' .. port .. ', code ' ..
             response.responseCode .. ', from ' .. tostring(response.webRequest.url == URL)
  end
  DATA = WebRequestData(URL, Report, function(r) RESULT = 'error ' .. r.error end,
                        function(r) RESULT = 'failed ' .. r.responseCode end, function() RESULT = 'timeout' end)
)";

TEST_F(HttpLuaTest, ScriptsFetchTheServerListAndReadItIntoItsRecords) {
  struct Case {
    const char* name;
    test::HttpRoute route;
    const char* result;  // a prefix of RESULT
  };
  const Case cases[] = {
      {"a list", {200, kServerList, "application/json"}, "2 groups, first Dawn at 192.0.2.7 7000, code 200, from true"},
      {"no list there", {404, "gone"}, "failed 404"},
      {"a list of the wrong shape",
       {200, R"({"Groups": [{"Servers": [{"Url": 7000}]}]})"},
       "unreadable: ServerListResponse.FromJson: ServerListResponse: Groups[0].Servers[0].Url should be a string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server().Route("/serverlist", c.route);
    SetUrl("/serverlist");
    Run("RESULT = nil");
    ASSERT_EQ(Run(std::string(kFetchServerList) +
                  "return tostring(CoroutineHelper.Instance:StartCoroutine(WebRequestMgr.WebRequestGet(DATA)) ~= nil)"),
              "true");
    EXPECT_EQ(AwaitResult().rfind(c.result, 0), 0u) << Run("return RESULT");
  }
}

TEST_F(HttpLuaTest, AScriptRoutineWaitsForTheGetToEnd) {
  server().Route("/serverlist", {200, kServerList, "application/json"});
  SetUrl("/serverlist");
  Run(std::string(kFetchServerList) + R"(
    DATA.timeout = 30
    CoroutineHelper.Instance:StartCoroutine(function()
      coroutine.yield(WebRequestMgr.WebRequestGet(DATA))
      RESULT = 'after the GET: ' .. RESULT
    end))");
  EXPECT_EQ(AwaitResult().rfind("after the GET: 2 groups, first Dawn", 0), 0u) << Run("return RESULT");
}

TEST_F(HttpLuaTest, ScriptsGetAnAnswerAtOnceFromTheBlockingGet) {
  server().Route("/notice", {200, std::string("a\0b", 3), "text/plain", {{"X-Served", "notice"}}});
  SetUrl("/notice");
  EXPECT_EQ(Run("local r = HttpServer.HttpServerConnection.CreateGetHttpResponse(URL, 5000, nil, 'session=1')\n"
                "return r.StatusCode .. ' ' .. r:GetResponseHeader('x-served') .. ' ' .. #r.Bytes .. ' ' .. "
                "tostring(r.Text == 'a\\0b')"),
            "200 notice 3 true");
  ASSERT_EQ(server().Requests().size(), 1u);
  EXPECT_EQ(server().Requests()[0].Header("User-Agent"), HttpServer::HttpServerConnection::DefaultUserAgent);
  EXPECT_EQ(server().Requests()[0].Header("Cookie"), "session=1");
  EXPECT_EQ(Run("return HttpServer.HttpServerConnection.DefaultUserAgent"),
            HttpServer::HttpServerConnection::DefaultUserAgent);

  struct Case {
    const char* call;
    const char* named;
  };
  const Case refusals[] = {
      {"CreateGetHttpResponse('')", "url"},
      {"CreatePostHttpResponse('', {}, 1000, '', 'utf-8', {})", "url"},
      {"CreatePostHttpResponse(URL, {a = 'b'}, 1000, '', nil, {})", "requestEncoding"},
      {"CreatePostHttpResponse(URL, {a = 'b'}, 1000, '', 'utf-8', {})", "HttpWorker"},
  };
  for (const Case& c : refusals) {
    const std::string result = Run(std::string("return HttpServer.HttpServerConnection.") + c.call);
    EXPECT_EQ(result.rfind("error: ", 0), 0u) << c.call << ": " << result;
    EXPECT_NE(result.find(c.named), std::string::npos) << c.call << ": " << result;
  }
  EXPECT_EQ(server().Requests().size(), 1u) << "a POST went out";
}

TEST_F(HttpLuaTest, AWorkerAScriptAddsReportsItsRequestOnce) {
  server().Route("/form", {200, "taken"});
  SetUrl("/form");
  ASSERT_EQ(Run("CALLS = 0\n"
                "WORKER = GameObject.Create('http'):AddComponent('HttpWorker')\n"
                "WORKER:SetPostInfo(URL, { name = 'demo' }, function(fetch, ok)\n"
                "  CALLS = CALLS + 1\n"
                "  RESULT = tostring(ok) .. ' ' .. fetch.text .. ' ' .. fetch.responseCode\n"
                "end)\n"
                "return tostring(WORKER.enabled)"),
            "true");
  EXPECT_EQ(AwaitResult(), "true taken 200");
  player().RunFrames(3, 0.02f);
  EXPECT_EQ(Run("return CALLS"), "1");
  ASSERT_EQ(server().Requests().size(), 1u);
  EXPECT_EQ(server().Requests()[0].method, "POST");
  EXPECT_EQ(server().Requests()[0].Param("name"), "demo");

  // Without an address it says so at once, with no fetch, and its object goes.
  Run("RESULT = nil\n"
      "local go = GameObject.Create('empty')\n"
      "go:AddComponent('HttpWorker'):SetGetInfo('', function(fetch, ok) RESULT = tostring(fetch) .. ' ' .. "
      "tostring(ok) end)\n"
      "EMPTY = go");
  EXPECT_EQ(AwaitResult(), "nil false");
  EXPECT_EQ(Run("return tostring(EMPTY:IsNull())"), "true");
}

TEST_F(HttpLuaTest, ScriptsFillAndReadTheRecords) {
  struct Case {
    const char* name;
    const char* code;
    const char* result;
  };
  const Case cases[] = {
      {"a server list filled by hand",
       "local s = LoginServerInfo(); s.Id = 3; s.Url = 'game.example:7001'\n"
       "local g = ServerGroup(); g.Order = 2; g.Name = 'Dawn'; g.Servers = { s }\n"
       "local list = ServerListResponse(); list.Groups = { g }\n"
       "local ip, port = list.Groups[1].Servers[1]:SpitUrl()\n"
       "return list.Groups[1].Name .. ' ' .. list.Groups[1].Servers[1].Id .. ' ' .. ip .. ' ' .. port",
       "Dawn 3 game.example 7001"},
      {"an address without a port",
       "local s = LoginServerInfo(); s.Url = 'game.example'; local ip, port = s:SpitUrl(); return ip .. ' ' .. port",
       "game.example 0"},
      {"a notice record",
       "local item = NoticeDataItem(); item.id = 1099511627776; item.title = 'Hi'\n"
       "local n = NewNoticeData(); n.notices = { item }\n"
       "local before = n.HasContent; n.code = '0'\n"
       "return tostring(before) .. ' ' .. tostring(n.HasContent) .. ' ' .. n.notices[1].title .. ' ' .. "
       "n.notices[1].id",
       "false true Hi 1099511627776"},
      {"a response without a request",
       "local r = WebRequestResponseData()\n"
       "return tostring(r.ResponseTxt) .. ' ' .. tostring(r.ResponseData) .. ' [' .. r.error .. '] ' .. "
       "r.responseCode .. ' ' .. tostring(r.webRequest)",
       "nil nil [] 0 nil"},
      {"a request's callbacks and limits",
       "local d = WebRequestData(); d.Uri = 'http://127.0.0.1/'; d.timeout = 2\n"
       "local f = function() end; d.OnTimeOut = f\n"
       "return d.Uri .. ' ' .. d.timeout .. ' ' .. tostring(d.OnTimeOut == f) .. ' ' .. tostring(d.OnFinishOK)",
       "http://127.0.0.1/ 2 true nil"},
      {"world to protocol",
       "local x, y, z = Vector3SCChange.C2S(Vector3(1.5, 2.25, -3.000004)); return x .. ' ' .. y .. ' ' .. z",
       "150000 -300000 225000"},
      {"floats to protocol", "local x, y, z = Vector3SCChange.C2Sfloat(0.5, -1, 2); return x .. ' ' .. y .. ' ' .. z",
       "50000 200000 -100000"},
      {"protocol to world",
       "local v = Vector3SCChange.S2C(150000, 225000, -300000); return v.x .. ' ' .. v.y .. ' ' .. v.z",
       "1.5 -3.0 2.25"},
      {"UI units", "local v = Vector3SCChange.UIS2C(10, 20, 30, 10); return v.x .. ' ' .. v.y .. ' ' .. v.z",
       "1.0 2.0 3.0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.code), c.result) << c.name;
}

}  // namespace
