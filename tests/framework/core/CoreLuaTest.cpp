// The core's members as the scripts use them: each chunk does the member's real work through the full
// registration, with the Lua stack left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/lua/Lua.h"
#include "framework/core/ActionList.h"
#include "framework/core/ApplicationSettings.h"
#include "framework/core/DebugHelper.h"
#include "framework/core/DebugLogSaveFile.h"
#include "framework/core/DebugSaveFileManager.h"
#include "framework/core/Delay.h"
#include "framework/core/ICompression.h"
#include "framework/core/TransformExtension.h"
#include "framework/entry/Exports.h"
#include "support/ExportsFixture.h"
#include "support/LuaSnippet.h"
#include "support/PlayerFixture.h"

namespace {

namespace fs = std::filesystem;

// Run returns a chunk's result as text, and a chunk that fails comes back as text containing
// "error: " instead of a C++ throw. A setup chunk whose result is ignored therefore shows its
// failure only through the checks that follow it.
class CoreLuaTest : public test::ExportsFixture<> {};

// The pair form keeps one pending call per script function, with the first argument given for it
// since the last drain; plain actions run first.
TEST_F(CoreLuaTest, ActionListPairsAreOnePerFunctionAndDrain) {
  // Each code fragment is spliced into a chunk that records its calls in seen, and expected is
  // that record joined with spaces. With f pending under 1, later Adds of 2 and 3 change nothing,
  // so one drain records "f1".
  struct Case {
    const char* name;
    const char* code;
    const char* expected;
  };
  const Case cases[] = {
      {"a burst of one function gives one call with its first argument",
       "A:Add(f, 1) A:Add(f, 2) A:Add(f, 3) A:Update()", "f1"},
      {"the same function runs again at the next drain", "A:Add(f, 1) A:Update() A:Add(f, 2) A:Update()", "f1 f2"},
      {"two functions are two actions, in the order first posted",
       "A:Add(g, 'b') A:Add(f, 'a') A:Add(g, 'c') A:Update()", "gb fa"},
      {"plain actions run before the pairs", "A:Add(f, 1) A:Add(function() seen[#seen + 1] = 'plain' end) A:Update()",
       "plain f1"},
      {"a nil argument is an argument", "A:Add(f, nil) A:Update()", "fnil"},
      {"a table argument arrives as itself",
       "local t = {} A:Add(function(x) seen[#seen + 1] = tostring(x == t) end, t) "
       "A:Update()",
       "true"},
      {"an absent action is never queued", "A:Add(nil, 1) A:Update()", ""},
      {"a pair posted by a pair waits for the next drain",
       "A:Add(function() A:Add(f, 'later') end, 0) A:Update() seen[#seen + 1] = '|' A:Update()", "| flater"},
  };
  for (const Case& c : cases) {
    // seen, f and g are rebuilt for every chunk, but ActionList.Instance is one shared list. Each
    // case must therefore drain whatever it posts, or the leftover call would run inside the next
    // case. That is why the last case updates twice: the first pass runs the outer function, then
    // '|' is recorded, then the second pass runs f, giving "| flater".
    const std::string code = std::string("seen = {} A = ActionList.Instance ") +
                             "function f(x) seen[#seen + 1] = 'f' .. tostring(x) end "
                             "function g(x) seen[#seen + 1] = 'g' .. tostring(x) end " +
                             c.code + " return table.concat(seen, ' ')";
    // An empty seen joins to an empty string, which is how the case with the nil action proves
    // that nothing ran.
    EXPECT_EQ(Run(code), c.expected) << c.name;
  }
}

TEST_F(CoreLuaTest, AnErrorInAScriptPairReachesTheDrainsCaller) {
  // Adding only queues the function, so this chunk itself succeeds and the error waits for the
  // drain.
  Run("ActionList.Instance:Add(function(x) error('bad ' .. x) end, 'pair')");
  // The drain is called from C++ here, not through Run, because Run would turn the failure into
  // text and the exception type could not be checked.
  EXPECT_THROW(ActionList::Instance().Update(), engine::lua::LuaError);
}

TEST_F(CoreLuaTest, EachReadOfIdentityHandsOutTheNextId) {
  // Only the differences are compared, so the test holds wherever the counter stands when it
  // starts. Separate statements fix the order of the three reads.
  EXPECT_EQ(Run("local a = Identity.identity local b = Identity.identity local c = Identity.identity "
                "return (b - a) .. ' ' .. (c - b)"),
            "1 1");
}

TEST_F(CoreLuaTest, ScriptsMakeTimeTasksInEachForm) {
  struct Case {
    const char* name;
    const char* make;
    const char* expected;  // calls, finished, finish action run
  };
  // One Update(2.5) drives every form. A step of 1 fits twice, giving 2 calls. An interval of 0.5
  // fits five times, and with a length of 10 the task is not finished. In the finish form the
  // length of 2 would hold only four intervals, yet all 2.5 is paid out, so 5 calls are made
  // before the finish action runs.
  const Case cases[] = {
      {"one-time form: the whole step is paid out, then it ends", "TimeTask(f, 1, 'o')", "2 true false"},
      {"interval form", "TimeTask(f, 10, 0.5, 'o')", "5 false false"},
      {"finish form", "TimeTask(f, 2, 0.5, function() over = true end, 'o', false)", "5 true true"},
  };
  for (const Case& c : cases) {
    // f adds 1 for the right argument and 100 for a wrong one, so a lost or swapped 'o' shows up
    // in the count instead of passing unnoticed.
    const std::string code =
        std::string("calls, over = 0, false local function f(o) calls = calls + (o == 'o' and 1 or 100) end ") +
        "local task = " + c.make + " local done = task:Update(2.5) " +
        "return calls .. ' ' .. tostring(done) .. ' ' .. tostring(over)";
    EXPECT_EQ(Run(code), c.expected) << c.name;
  }
  // The last argument of the finish form is what the task reports as RunInBackground.
  EXPECT_EQ(Run("return tostring(TimeTask(function() end, 1, 0.5, 'o', false).RunInBackground)"), "false");
  // With an interval of 0 the catch-up would never use up any of the step, so the constructor has
  // to raise an error, which Run hands back as text.
  EXPECT_NE(Run("TimeTask(function() end, 1, 0, nil)").find("error: "), std::string::npos)
      << "a task that would never end its catch-up is refused";
}

TEST_F(CoreLuaTest, DelaysListThemselvesAndShowTheirFlags) {
  // The object is created inactive and switched on only after delayTime is set, so the component
  // is already configured when its object is first activated.
  engine::GameObject* late = engine::GameObject::Create("late", nullptr, false);
  late->AddComponent<Delay>()->delayTime = 2.0f;
  late->SetActive(true);
  engine::GameObject* brief = engine::GameObject::Create("brief", nullptr, false);
  // The hiding variant keeps its own list, so each list ends with a length of 1. Cancelling does
  // not remove an entry, because the lengths are read after both cancels. The delayed object reads
  // inactive before its cancel and active after it.
  brief->AddComponent<DelayHide>()->delayTime = 2.0f;
  brief->SetActive(true);

  // A cancel shows the object and leaves neither flag set, so the next showing delays (or hides) again.
  EXPECT_EQ(Run("local d, h = Delay.delayList[1], DelayHide.delayList[1] "
                "local before = tostring(d.gameObject.activeSelf) d:CancelDelay() h:CancelDelay() "
                "return #Delay.delayList .. ' ' .. #DelayHide.delayList .. ' ' .. before .. ' ' .. "
                "tostring(d.gameObject.activeSelf) .. ' ' .. tostring(d.canceled) .. ' ' .. tostring(d.isEnable) .. "
                "' ' .. tostring(h.canceled)"),
            "1 1 false true false false false");
}

TEST_F(CoreLuaTest, TransformsTurnThroughTheirOwnOperations) {
  engine::GameObject* turret = engine::GameObject::Create("turret");
  // This makes the transform a script global, so the later chunks act on the same object that the
  // C++ side created.
  env().Set("turret", turret->transform());
  Run("turret:SlerpLookAt(Vector3(10, 0, 0), 4)");
  // SlerpLookAt only registers the turn in a shared list. The rotation happens in
  // TransformExtension.Update, which the script has to call.
  ASSERT_EQ(TransformExtension::GetSlerpObjectList().size(), 1u);
  // The frame supplies the elapsed time for the pass after it. A new object has forward.x at 0.00
  // and one facing (10, 0, 0) has 1.00, so anything strictly between shows a turn under way
  // without fixing the exact angle.
  player().RunFrame(0.125f);
  Run("TransformExtension.Update()");
  const std::string halfway = Run("return string.format('%.2f', turret.forward.x)");
  EXPECT_NE(halfway, "0.00");
  EXPECT_NE(halfway, "1.00");
  // Stopped where it is, and the stopped turn is dropped at the next pass.
  Run("turret:StopSlerpLookAt() TransformExtension.Update()");
  EXPECT_TRUE(TransformExtension::GetSlerpObjectList().empty());
  EXPECT_EQ(Run("return string.format('%.2f', turret.forward.x)"), halfway);

  // CheckTransform drops the pending turn at once: the list is empty here with no Update pass in
  // between, unlike after StopSlerpLookAt.
  Run("turret:SlerpLookAt(Vector3(0, 0, -10), 4) turret:CheckTransform()");
  EXPECT_TRUE(TransformExtension::GetSlerpObjectList().empty());
}

TEST_F(CoreLuaTest, TheScriptsSeeAndReplaceTheSharedExtractor) {
  // The extractor is static and outlives the test, so the pointer held before is kept here and put
  // back on the last line.
  const std::shared_ptr<ICompression> original = ApplicationSettings::compression;
  // Reading GlobalCompresser is done for its effect: it makes the extractor if there is none, so
  // compression cannot be nil afterwards.
  EXPECT_EQ(
      Run("local made = ApplicationSettings.GlobalCompresser return tostring(ApplicationSettings.compression ~= nil)"),
      "true");
  Run("mine = ZipFileCompression() ApplicationSettings.compression = mine");
  // Comparing shared pointers compares identity, so this shows that C++ uses the very object the
  // script made.
  EXPECT_EQ(ApplicationSettings::GlobalCompresser(), env().Get<std::shared_ptr<ICompression>>("mine"));
  // Emptied, it is made anew at the next use.
  Run("ApplicationSettings.compression = nil");
  EXPECT_EQ(ApplicationSettings::compression, nullptr);
  EXPECT_NE(ApplicationSettings::GlobalCompresser(), nullptr);
  ApplicationSettings::compression = original;
}

TEST_F(CoreLuaTest, TheScriptsSizeTheLogFiles) {
  using GameCommon::DebugTools::DebugLogSaveFile;
  using GameCommon::DebugTools::DebugSaveFileManager;
  // The limit is static, so the chunk saves it in size and restores it before returning. The long
  // text is 41 characters even before its date, so it passes the limit of 40 alone. The line for
  // 'second' takes at most 37 bytes with date and line end, so its file stays open and 'direct'
  // joins it. Save then lets go of the file before it is read.
  EXPECT_EQ(Run("local F, D = GameCommon.DebugTools.DebugSaveFileManager, GameCommon.DebugTools.DebugHelper "
                "local T = GameCommon.DebugTools.DebugTypeEnum "
                "local size = F.LOG_MAX_SIZE F.LOG_MAX_SIZE = 40 D.m_showInWindow = true "
                "D.Log(T.OtherLog, 'a line longer than forty bytes once dated') D.Log(T.OtherLog, 'second') "
                "D.m_showInWindow = false F.Instance:AddLog('direct') F.Instance:Save() F.LOG_MAX_SIZE = size "
                "return math.type(size) .. ' ' .. size"),
            "integer 5120");
  const DebugSaveFileManager* manager = DebugSaveFileManager::Instance();
  ASSERT_NE(manager, nullptr);
  const fs::path folder = DebugLogSaveFile::LogRoot() / manager->GetFoldPath();
  // A file that cannot be opened reads as an empty string, so a missing log fails the searches
  // below rather than throwing.
  const auto read = [](const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  // The first line overran the limit, so the second went to the next file, and so did the direct one.
  EXPECT_NE(read(folder / "Debug_log0.txt").find("a line longer"), std::string::npos);
  const std::string second = read(folder / "Debug_log1.txt");
  EXPECT_NE(second.find("second"), std::string::npos);
  EXPECT_NE(second.find("direct"), std::string::npos);
}

}  // namespace
