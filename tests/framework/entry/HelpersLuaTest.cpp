// The entry's faces as the scripts use them: Helpers' JSON members, its GET, the packaged texture, the
// language lookup and the click lock's timer, and the splash behaviour. Each chunk does the member's
// real work through the full registration, with the Lua stack left as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/builtin/EngineContent.h"
#include "engine/content/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/lua/Lua.h"
#include "engine/lua/RapidJsonModule.h"
#include "framework/entry/Exports.h"
#include "framework/entry/SplashScene.h"
#include "framework/net/NewNoticeData.h"
#include "framework/net/WebRequestResponseData.h"
#include "support/ExportsFixture.h"
#include "support/LuaSnippet.h"
#include "support/WebTestSupport.h"

namespace {

class HelpersLuaTest : public test::ExportsFixture<test::WebTest> {};

using test::SnippetCase;

TEST_F(HelpersLuaTest, GetJsonDataReadsAnAnnouncementFromText) {
  EXPECT_EQ(Run("local n = Helpers.GetJsonData('{\"code\":\"0\",\"notices\":[{\"id\":7,\"title\":\"Maintenance\"}]}') "
                "return n.code .. ' ' .. #n.notices .. ' ' .. n.notices[1].title"),
            "0 1 Maintenance");
  const std::string refused = Run("return Helpers.GetJsonData('[1, 2]')");
  EXPECT_EQ(refused.rfind("error: ", 0), 0u) << refused;
}

// A node is a table as the scripts' "rapidjson" decodes it: a string member gives its characters, any
// other member the JSON text that module writes for it, a missing one the empty text.
TEST_F(HelpersLuaTest, JsonNodeMembersReadAsText) {
  env().RegisterNativeModule("rapidjson", &engine::lua::OpenRapidJson);
  Run("node = require('rapidjson').decode('{\"name\":\"Ash\",\"level\":3,\"speed\":1.5,\"ok\":true,\"bag\":[],"
      "\"pos\":{\"x\":1},\"gone\":null}')");
  const SnippetCase cases[] = {
      {"a string", "return Helpers.GetJsonData(node, 'name')", "Ash"},
      {"an integer", "return Helpers.GetJsonData(node, 'level')", "3"},
      {"a float", "return Helpers.GetJsonData(node, 'speed')", "1.5"},
      {"a boolean", "return Helpers.GetJsonData(node, 'ok')", "true"},
      {"an empty array stays an array", "return Helpers.GetJsonData(node, 'bag')", "[]"},
      {"an object", "return Helpers.GetJsonData(node, 'pos')", R"({"x":1})"},
      {"null", "return Helpers.GetJsonData(node, 'gone')", "null"},
      {"missing", "return Helpers.GetJsonData(node, 'nothing')", ""},
      {"set, then read", "Helpers.SetJsonData(node, 'name', 'Birch') return node.name .. ' ' .. type(node.name)",
       "Birch string"},
      {"a value is set as a JSON string",
       "Helpers.SetJsonData(node, 'level', 4) return math.type(node.level) or type(node.level)", "string"},
  };
  for (const SnippetCase& c : cases) EXPECT_EQ(Run(c.code), c.expected) << c.name;
}

TEST_F(HelpersLuaTest, JsonNodeMembersWithoutTheScriptsModuleAndPastItsDepth) {
  EXPECT_EQ(Run("return Helpers.GetJsonData({list = {1, 2}}, 'list')"), "[1,2]");
  const std::string looped = Run("local t = {} t.self = t return Helpers.GetJsonData({x = t}, 'x')");
  EXPECT_EQ(looped.rfind("error: ", 0), 0u) << looped;
  EXPECT_NE(looped.find("rapidjson.encode"), std::string::npos) << looped;
}

TEST_F(HelpersLuaTest, RequestDataCallsTheCallbackTheAnswerAsksFor) {
  server().Route("/list", test::HttpRoute{200, R"({"Groups":[]})", "application/json"});
  const SnippetCase cases[] = {
      {"an answer", "/list", R"(ok 200 {"Groups":[]})"},
      {"an HTTP error", "/missing", "fail 404"},
  };
  for (const SnippetCase& c : cases) {
    Run("got = nil Helpers.RequestData('" + server().Url(c.code) +
        "', function(r) got = 'ok ' .. r.responseCode .. ' ' .. r.ResponseTxt end, function(r) got = 'err' end, "
        "function(r) got = 'fail ' .. r.responseCode end, function() got = 'timeout' end)");
    ASSERT_TRUE(PumpUntil([this] { return Run("return tostring(got)") != "nil"; })) << c.name;
    EXPECT_EQ(Run("return got"), c.expected) << c.name;
  }
}

// Off Android the packaged files are a plain folder.
class HelpersLuaDesktopTest : public HelpersLuaTest {
 protected:
  nlohmann::json PlayerSettings() const override { return {{"platform", "LinuxPlayer"}}; }
};

TEST_F(HelpersLuaDesktopTest, LoadTextureDecodesAPackagedImage) {
  const std::vector<std::uint8_t> png = engine::Texture2D(3, 2).EncodeToPNG();
  dataFolder().Write("StreamingAssets/ui/logo.png", std::string(png.begin(), png.end()));
  EXPECT_EQ(Run("local t = Helpers.LoadTexture('ui/logo') return t.width .. 'x' .. t.height"), "3x2");
  EXPECT_EQ(Run("return tostring(Helpers.LoadTexture('ui/nothing'))"), "nil");
}

TEST_F(HelpersLuaTest, TheScriptsMayHandInTheirLanguageLookup) {
  EXPECT_EQ(Run("Helpers.languageFunc = function(key) return 'text ' .. key end "
                "return Helpers.GetLanguageString(7) .. ' ' .. Helpers.languageFunc(8)"),
            "text 7 text 8");
}

TEST_F(HelpersLuaTest, TheClickLockTimerAppearsWithTheFirstLock) {
  EXPECT_EQ(
      Run("local before = tostring(Helpers.Instance.mTimeTask) Helpers.Instance:SetBtnIsCanClick() "
          "local task = Helpers.Instance.mTimeTask "
          "return before .. ' ' .. tostring(task.RunInBackground) .. ' ' .. tostring(Helpers.Instance.mIsCantClick)"),
      "nil true true");
}

TEST_F(HelpersLuaTest, IsNullHoldsForAllButALiveEngineObject) {
  EXPECT_EQ(Run("local live, gone = GameObject.Create('live'), GameObject.Create('gone') Object.DestroyImmediate(gone) "
                "local seen = {} for _, v in ipairs({live, live.transform, gone, Vector3(1, 2, 3), {}, 'text', 0}) do "
                "seen[#seen + 1] = tostring(Helpers.IsNull(v)) end "
                "return tostring(Helpers.IsNull(nil)) .. ' ' .. table.concat(seen, ' ')"),
            "true false false true true true true true");
}

TEST_F(HelpersLuaTest, ASplashWhoseWaitTheScriptsShortenOpensTheStartScene) {
  dataFolder().Write("Scenes/Start.json", R"({"name": "Start", "roots": [{"name": "StartMarker"}]})");
  engine::InstallBuiltinContent(player());
  engine::GameObject* splash = engine::GameObject::Create("Splash", nullptr, false);
  splash->AddComponent<SplashScene>()->waitTime = 1000.0f;
  splash->SetActive(true);
  SplashScene* behaviour = splash->GetComponent<SplashScene>();
  env().Set("splash", behaviour);
  player().RunFrames(2, 0.125f);
  EXPECT_EQ(engine::GameObject::Find("StartMarker"), nullptr);
  char started[32];
  std::snprintf(started, sizeof started, "%.3f", behaviour->startTime);
  EXPECT_EQ(Run("local started = splash.startTime splash.waitTime = 0 return string.format('%.3f', started)"), started);
  player().RunFrame(0.125f);
  EXPECT_NE(engine::GameObject::Find("StartMarker"), nullptr);
}

}  // namespace
