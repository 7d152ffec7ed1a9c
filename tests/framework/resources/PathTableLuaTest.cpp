// The scripts' face of the path-table stack doing real work: the table loaded and read, named-resource
// requests answered into script callbacks, a download from the loopback server, the managers' clean-up.
// Every chunk leaves the Lua stack as it found it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "PathStackSupport.h"
#include "engine/core/GameObject.h"
#include "engine/lua/Lua.h"
#include "engine/web/WebRequest.h"
#include "framework/entry/Exports.h"
#include "support/HttpTestServer.h"
#include "support/LuaSnippet.h"

namespace pathstack_test {
namespace {

// Drives the path-table stack from Lua snippets and checks what comes back as text. Each test runs
// chunks in one environment with the exports registered; results that arrive in a later frame are
// left in Lua globals, which the C++ side polls while the player runs. The table from SetUp is
// only written to disk, so a test has to call Init from its script before it looks up a head.
class PathTableLuaTest : public PathStackTest {
 protected:
  void SetUp() override {
    PathStackTest::SetUp();
    WriteTable({{"crystal", "Units/Crystal", "1"}, {"far", "far/away.bundle", "3"}});
    dataFolder().Write("Resources/Config/More.xml", Table({{"m", "Units/Stone", "1"}}));
    m_env = std::make_unique<engine::lua::LuaEnv>();
    RegisterAllExports(*m_env);
    m_env->Set("root", engine::GameObject::Create("Root"));
  }
  void TearDown() override {
    // The environment goes while the player still stands, and the web requests end before the
    // server they may be talking to stops.
    m_env.reset();
    engine::WebRequest::ShutdownAll();
    m_server.Stop();
    PathStackTest::TearDown();
  }

  std::string Run(const std::string& code) { return test::RunSnippet(*m_env, code); }
  // Polls a global by running a chunk between frames. Only nil counts as unset, so a callback that
  // stores false still ends the wait, with "false". When RunUntil gives up, the test is marked
  // failed but goes on, and the caller gets "<unset>".
  std::string AwaitGlobal(const std::string& name) {
    const std::string read = "return " + name + " == nil and '<unset>' or tostring(" + name + ")";
    EXPECT_TRUE(RunUntil([&] { return Run(read) != "<unset>"; })) << name << " was never set";
    return Run(read);
  }

  test::HttpTestServer m_server;
  std::unique_ptr<engine::lua::LuaEnv> m_env;
};

TEST_F(PathTableLuaTest, AScriptLoadsTheTableAndReadsItsEntries) {
  // No frame runs between the call and the reading of told, so the second "true" shows that the
  // callback ran inside Init.
  EXPECT_EQ(Run("local RS = GameCommon.ResLoader.ResourceSystem "
                "return tostring(RS.Init(function(ready) told = ready end)) .. ' ' .. tostring(told)"),
            "true true");
  const std::string persistent = (dataPath() / "Persistent").string();
  // Path is worked out from the entry's type while m_path keeps the table's text: type 3 puts the
  // persistent folder's file URL in front of "far/away.bundle".
  EXPECT_EQ(Run("local H = GameCommon.ResLoader.ResourcePathHelper "
                "local far = H.GetPath('far') "
                "return far.Path .. ' ' .. far.m_path .. ' ' .. tostring(far.Type == "
                "GameCommon.ResLoader.ResourceType.Type_Download)"),
            "file:///" + persistent + "/far/away.bundle far/away.bundle true");
  // The entry is shared with the table, so the type set through one lookup shows in the next: as a
  // resource, "far" gives its bare path. An unknown head and a missing list both come back as nil,
  // and reading Config/More leaves the main table's "crystal" in place.
  EXPECT_EQ(Run("local H = GameCommon.ResLoader.ResourcePathHelper "
                "H.GetPath('far').Type = GameCommon.ResLoader.ResourceType.Type_Resource "
                "return H.GetPath('far').Path .. ' ' .. tostring(H.GetPath('nope')) .. ' ' .. "
                "H.InitFileList('Config/More').m.m_path .. ' ' .. tostring(H.InitFileList('Config/None')) .. ' ' .. "
                "tostring(H.m_data.crystal ~= nil)"),
            "far/away.bundle nil Units/Stone nil true");
  EXPECT_EQ(ErrorCount("Can't found Path :nope"), 1u);
  EXPECT_EQ(Run("local D = GameCommon.ResLoader.ResourceLoaderTypeDefine "
                "D.s_WWWLoaderTypeName = 'Fetch' "
                "local e = GameCommon.ResLoader.ResourcePathIsNoFound('no such head') "
                "return D.s_resourceLoaderTypeName .. ' ' .. D.s_WWWLoaderTypeName .. ' ' .. e.Message .. ' ' .. "
                "tostring(GameCommon.ResLoader.ResourceSystem.s_InitSteam)"),
            "ResourceLoader Fetch no such head false");
}

TEST_F(PathTableLuaTest, AMalformedTableIsAnErrorToTheScript) {
  WriteTable({{"a", "Units/A", "1"}, {"a", "Units/B", "1"}});
  // The error raised in C++ reaches the snippet's result as text after "error: ", where a normal
  // return would give only "true" or "false".
  const std::string result = Run("return tostring(GameCommon.ResLoader.ResourceSystem.Init(nil))");
  EXPECT_NE(result.find("error: "), std::string::npos) << result;
  EXPECT_NE(result.find("the head \"a\" occurs twice"), std::string::npos) << result;
}

TEST_F(PathTableLuaTest, ARequestOfAScriptIsAnsweredIntoItsCallback) {
  // Here told and name are globals because they must outlive the chunk; request is local to it.
  Run("GameCommon.ResLoader.ResourceSystem.Init(nil) "
      "local request = CreateHelper.LoadCreateBase('crystal', root, function(ok, go) "
      "  told = tostring(ok) .. ' ' .. go.name .. ' ' .. tostring(go.transform.parent == root.transform) end) "
      "name = request.m_resourceName");
  // "(Clone)" shows that the callback gets an instance and not the template, already parented
  // under the root passed in.
  EXPECT_EQ(AwaitGlobal("told"), "true Crystal(Clone) true");
  EXPECT_EQ(Run("return name"), "crystal");
  // Constructed directly too; a missing head never answers.
  Run("missing = GameCommon.CreaterBase('nope', root, function() answered = true end)");
  // Gives a wrong late answer time to show up before its absence is checked.
  Frames(4);
  // With no answer to end it, the request still counts as in use.
  EXPECT_EQ(Run("return tostring(answered) .. ' ' .. tostring(missing.m_isUsing)"), "nil true");
  // The managers' clean-up from a script.
  EXPECT_EQ(Run("GameCommon.ResLoader.LoaderManager.Instance:RemoveNoUseLoader() "
                "GameCommon.ResLoader.DataCreaterManager.Instance:DelNoUseCreater() "
                "GameCommon.ResLoader.ResourceSystem.DelResource('crystal') "
                "GameCommon.ResLoader.ResourceSystem.DelResource() "
                "GameCommon.ResLoader.LoaderManager.Instance:Clear() "
                "return 'cleaned'"),
            "cleaned");
  EXPECT_EQ(Creaters().CreaterCount(), 0u);
}

TEST_F(PathTableLuaTest, AScriptDownloadsAFileIntoThePersistentFolder) {
  m_server.Route("/news.txt", {.body = "news"});
  std::filesystem::create_directories(dataPath() / "Persistent");
  const std::string target = (dataPath() / "Persistent" / "news.txt").string();
  // Both callbacks set done, so a failed download ends the wait with a readable text instead of
  // running out the time.
  Run("work = GameCommon.DownloadWork('" + m_server.Url("/news.txt") + "', '" + target +
      "', function(url) done = 'saved ' .. url end, function(url) done = 'failed ' .. url end)");
  EXPECT_EQ(AwaitGlobal("done"), "saved " + m_server.Url("/news.txt"));
  // The size is the four bytes of "news". The text for no error carries its own spaces at both
  // ends, hence the double space after the 4.
  EXPECT_EQ(Run("return tostring(work.m_isDownloadFinish) .. ' ' .. tostring(work.m_isError) .. ' ' .. "
                "work:GetLoader():GetSize() .. ' ' .. work:GetLoader():GetError()"),
            "true false 4  no error ");
  std::ifstream in(target);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "news");
}

}  // namespace
}  // namespace pathstack_test
