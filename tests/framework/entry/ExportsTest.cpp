// What the scripts reach through the one registration list: each exported area called from Lua, the
// Lua stack left as it was after every call.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/lua/Lua.h"
#include "framework/core/ApplicationSettings.h"
#include "framework/core/EnginePool.h"
#include "framework/core/UnitBase.h"
#include "framework/entry/Exports.h"
#include "framework/entry/GameConfig.h"
#include "framework/resources/LoadManager.h"
#include "support/ExportsFixture.h"
#include "support/LuaSnippet.h"
#include "support/PlayerFixture.h"

namespace {

// A game unit type of the content registry, as the game's own units are.
class ScriptedUnit : public GameCommon::UnitBase {
  ENGINE_COMPONENT(ScriptedUnit)

 public:
  // Calls back before returning, so a script can read the outcome in its next statement. Only the
  // name "good" reports success, and the unit's own object is passed either way.
  void InitResource(std::string name, InitAction action) override { action(name == "good", gameObject()); }
};

// Pooled by the host never, so the scripts have no pool for it.
class StrayUnit : public GameCommon::UnitBase {
  ENGINE_COMPONENT(StrayUnit)

 public:
  // Never calls the action. The stray unit is only offered to a pool, so nothing waits for its
  // resource.
  void InitResource(std::string, InitAction) override {}
};

// Keeps one Lua environment for the length of a test: globals set by one Run call are still there
// in the next, which the timer and pool tests depend on.
class ExportsTest : public test::ExportsFixture<> {
 protected:
  void SetUp() override {
    // Scripts create the unit by the name 'ScriptedUnit'. An unregistered name yields nil, as
    // 'NoSuchUnit' does in the table below.
    GameCommon::GameUnitCreater::RegisterGameType<ScriptedUnit>();
    ExportsFixture::SetUp();
  }
  // The uiDir case leaves 'ui2/' behind and itself expects 'parent/ui/' at its start, so without
  // this reset a repeated run in the same process would fail.
  void TearDown() override {
    // A setting the scripts may change; the singletons they touched are reset with the Player.
    GameConfig::uiDir = "parent/ui/";
    ExportsFixture::TearDown();
  }
};

using test::SnippetCase;

// The snippets run in order against the same host state. Those that change a shared setting, such
// as Time.timeScale, the frame rate, the loader type or the update address, put it back before
// they return; a new case should do the same or have TearDown restore it. Numbers mostly go
// through string.format with %g or %.0f because Lua would write a whole float as "2.0", while the
// expected texts hold "2".
TEST_F(ExportsTest, EachAreaAnswersItsScripts) {
  // Some expected texts need working out. Vector3 arithmetic: v is (2, 4, 6) and w is (2, 0, 0),
  // so their dot product is 4. Moved curve keys: the key at time 0 sorts ahead of the one at time
  // 1, so both additions return index 0; moving it to time 3 puts it last, at index 1, and leaves
  // time 1 in front. Host indices count from 0, but c.keys is a Lua table and counts from 1.
  // DebugMode: writing true still reads back false, and the loader type becomes 2, the value of
  // LoaderType.AssetBundle.
  const SnippetCase cases[] = {
      // The engine's value types.
      {"Vector3 arithmetic",
       "local v = Vector3(1, 2, 3) * 2 local w = 2 * Vector3(1, 0, 0) "
       "return string.format('%g %g %g %g', v.x, v.z, w.x, Vector3.Dot(v, w))",
       "2 6 2 4"},
      {"Vector3 constants are copies", "local z = Vector3.zero z.x = 5 return string.format('%g', Vector3.zero.x)",
       "0"},
      {"Vector2 magnitude", "return string.format('%g', Vector2(3, 4).magnitude)", "5"},
      {"Vector4 equality", "return tostring(Vector4(1, 2, 3, 4) == Vector4(1, 2, 3, 4))", "true"},
      {"Quaternion turns a vector",
       "local v = Quaternion.Euler(0, 90, 0) * Vector3.forward "
       "return string.format('%.0f %.0f', v.x, math.abs(v.z))",
       "1 0"},
      {"Quaternion turns a vector inside a coroutine",
       "return coroutine.wrap(function() local v = Quaternion.Euler(0, 90, 0) * Vector3.forward "
       "return string.format('%.0f', v.x) end)()",
       "1"},
      {"Quaternion composes",
       "return tostring(Quaternion.identity * Quaternion.Euler(0, 90, 0) == Quaternion.Euler(0, 90, 0))", "true"},
      {"Color scaling", "local c = Color.red * 0.5 return string.format('%g %g %g', c.r, c.g, c.a)", "0.5 0 0.5"},
      // Scene objects.
      {"GameObject and Transform",
       "local go = GameObject.Create('hero') go.transform.localPosition = Vector3(1, 2, 3) "
       "local hand = GameObject.Create('hand', go.transform) "
       "return hand.transform.parent.gameObject.name .. ' ' .. string.format('%g', hand.transform.position.y)",
       "hero 2"},
      {"GameObject.Find", "GameObject.Create('findme') return GameObject.Find('findme').name", "findme"},
      {"destroyed object",
       "local go = GameObject.Create('gone') Object.DestroyImmediate(go) return tostring(go:IsNull())", "true"},
      {"Transform.Rotate with Euler angles",
       "local t = GameObject.Create('spin').transform t:Rotate(Vector3(0, 90, 0)) "
       "return string.format('%.0f', t.eulerAngles.y)",
       "90"},
      {"AnimationCurve from keyframes, evaluated between and past its keys",
       "local c = AnimationCurve({ Keyframe(0, 0), Keyframe(2, 4) }) "
       "local k = c.keys[2] "
       "return string.format('%d %g %g %g %g', c.length, c:Evaluate(2), c:Evaluate(9), k.time, k.value)",
       "2 4 4 2 4"},
      {"AnimationCurve keys added and moved, and a key with tangents",
       "local c = AnimationCurve() local first = c:AddKey(1, 1) local second = c:AddKey(Keyframe(0, 0, 2, 3)) "
       "local moved = c:MoveKey(0, Keyframe(3, 0)) "
       "return string.format('%d %d %d %g %g', first, second, moved, c.keys[1].time, Keyframe(0, 0, 2, 3).outTangent)",
       "0 0 1 1 3"},
      {"AnimationCurve.Linear", "return string.format('%g', AnimationCurve.Linear(0, 0, 1, 10):Evaluate(0.25))", "2.5"},
      {"Time.timeScale",
       "Time.timeScale = 0.5 local s = Time.timeScale Time.timeScale = 1 return string.format('%g', s)", "0.5"},
      {"Application", "return type(Application.Quit) .. ' ' .. type(Application.persistentDataPath)",
       "function string"},
      // The core.
      {"ApplicationSettings fields and properties",
       "local S = ApplicationSettings local fps, version = S.gameFps, S.Version "
       "S.gameFps = 30 S.Version = 905 local seen = S.gameFps .. ' ' .. S.Version "
       "S.gameFps = fps S.Version = version return seen",
       "30 905"},
      {"ApplicationSettings.DebugMode re-derives the loader type",
       "local old = LoadManager.Instance.globalLoaderType ApplicationSettings.DebugMode = true "
       "local seen = tostring(ApplicationSettings.DebugMode) .. ' ' .. LoadManager.Instance.globalLoaderType "
       "LoadManager.Instance.globalLoaderType = old return seen",
       "false 2"},
      {"DebugHelper switches",
       "local D = GameCommon.DebugTools.DebugHelper D.m_debugWarn = false "
       "local seen = D.m_debugWarn D.m_debugWarn = true return tostring(seen)",
       "false"},
      {"DebugTypeEnum", "return tostring(GameCommon.DebugTools.DebugTypeEnum.NetWorkLog)", "8"},
      {"TimeCounter", "return string.format('%g', TimeCounter(5):GetEndTime())", "5"},
      {"ActionList",
       "ran = 'no' ActionList.Instance:Add(function() ran = 'yes' end) ActionList.Instance:Update() "
       "return ran",
       "yes"},
      {"Identity counts up", "local a = Identity.identity return tostring(Identity.identity == a + 1)", "true"},
      {"LayerDefault", "return LayerDefault.UILayer .. ' ' .. LayerDefault.SkillLayerID", "5 1073741824"},
      {"Helpers.GetMD5", "return Helpers.GetMD5('abc')", "900150983cd24fb0d6963f7d28e17f72"},
      {"Helpers.GetMD5FromBytes keeps NULs",
       "return tostring(Helpers.GetMD5FromBytes('a\\0b') == Helpers.GetMD5('a\\0b') "
       "and Helpers.GetMD5('a\\0b') ~= Helpers.GetMD5('a'))",
       "true"},
      {"Helpers.GetTimeStamp", "return math.type(Helpers.GetTimeStamp(true))", "integer"},
      {"Helpers.GetDateTime", "return tostring(Helpers.GetDateTime(0).Year > 1900)", "true"},
      {"CoroutineHelper", "return tostring(CoroutineHelper.Instance.enabled)", "true"},
      // Resources.
      {"LoaderType", "return tostring(LoaderType.AssetBundle)", "2"},
      {"AssetBundlePath fields", "return AssetBundlePath.bundlePath", "AssetBundles"},
      {"AssetBundlePath.updateUrl is the scripts' to set, and the update addresses follow it",
       "local old = AssetBundlePath.updateUrl AssetBundlePath.updateUrl = 'http://u.example' "
       "local seen = AssetBundlePath.ConfigVersionUrl AssetBundlePath.updateUrl = old "
       "return tostring(seen:find('http://u.example/', 1, true) == 1 and AssetBundlePath.updateUrl == old)",
       "true"},
      {"ResourceManager and AssetBundleManager",
       "return type(ResourceManager.LoadAsset) .. ' ' .. type(AssetBundleManager.Instance.bundleLoaded)",
       "function function"},
      // The entry and the pools.
      {"GameConfig.uiDir", "local d = GameConfig.uiDir GameConfig.uiDir = 'ui2/' return d .. ' ' .. GameConfig.uiDir",
       "parent/ui/ ui2/"},
      {"Game", "local g = Game() return type(g.Update) .. ' ' .. tostring(g.gameUpdate)", "function nil"},
      {"PoolIdentifier",
       "local id = Common.Pool.Engine.PoolIdentifier('fx', GameCommon.UnitBase) "
       "return id.name .. ' ' .. tostring(id:Equal('fx', GameCommon.UnitBase)) .. ' ' .. "
       "tostring(id:Equal('fx', GameObject)) .. ' ' .. tostring(id:Equal('Fx', GameCommon.UnitBase))",
       "fx true false false"},
      {"PoolObjectBase", "GameCommon.PoolObjectBase():Free() return 'freed'", "freed"},
      {"GameUnitCreater and UnitBase",
       "local unit = GameCommon.GameUnitCreater.CreateGameUnit('ScriptedUnit') local seen = {} "
       "unit:InitResource('good', function(ok, go) seen[#seen + 1] = tostring(ok) .. ' ' .. go.name end) "
       "unit:Free() local go = unit.gameObject unit:Destroy() "
       "return seen[1] .. ' ' .. tostring(go:IsNull()) .. ' ' .. "
       "tostring(GameCommon.GameUnitCreater.CreateGameUnit('NoSuchUnit'))",
       "true New Game Object true nil"},
      {"engine PoolManager root", "return Common.Pool.Engine.PoolManager.Instance.root.gameObject.name", "PoolManager"},
  };
  // A snippet that raises comes back as text beginning with "error: ", so it shows up as an
  // ordinary mismatch under its case name and the remaining cases still run.
  for (const SnippetCase& c : cases) EXPECT_EQ(Run(c.code), c.expected) << c.name;
}

TEST_F(ExportsTest, BadCallsAreLuaErrorsThatLeaveTheStackBalanced) {
  // Here the expected text is a fragment of the error message, not the whole result. Each fragment
  // names the cause, so a snippet that fails for some unrelated reason, such as a missing export,
  // does not pass.
  const SnippetCase cases[] = {
      {"a vector times a table", "return Vector3(1, 2, 3) * {}", "number"},
      {"a method of a destroyed object",
       "local go = GameObject.Create('gone') Object.DestroyImmediate(go) return go.transform", "destroyed"},
      {"a log call without its text", "GameCommon.DebugTools.DebugHelper.Log(1)", "DebugHelper.Log"},
  };
  for (const SnippetCase& c : cases) {
    const std::string result = Run(c.code);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(result.rfind("error: ", 0), 0u) << c.name << ": " << result;
    EXPECT_NE(result.find(c.expected), std::string::npos) << c.name << ": " << result;
  }
}

TEST_F(ExportsTest, DebugHelperLogReachesTheConsole) {
  // The type comes first and the text second. The enum value must reach the host as a log type,
  // and the message must arrive at error level exactly once.
  Run("GameCommon.DebugTools.DebugHelper.LogError(GameCommon.DebugTools.DebugTypeEnum.OtherLog, 'scripted failure')");
  EXPECT_EQ(log().Count(engine::LogType::Error, "scripted failure"), 1u);
}

TEST_F(ExportsTest, TimeTaskCallsBackWithItsArgumentAndCanBeRemoved) {
  // The counter and the task are globals because later snippets need them. Comparing m_fun with
  // step checks that the host hands back the very same Lua function, not a new wrapper around it.
  // The table argument carries the increment, so the count rises only if it reaches the callback
  // intact.
  EXPECT_EQ(Run("calls = 0 "
                "local function step(o) calls = calls + o.step end "
                "task = TimeTaskManager.Instance:AddTask(step, 10, 0.125, {step = 1}, false) "
                "return tostring(task.m_fun == step)"),
            "true");
  // The frame moves the clock by 0.25 s, which holds the 0.125 s interval twice. One Update
  // therefore has to make both calls, giving 2 rather than 1.
  player().RunFrame(0.25f);
  Run("TimeTaskManager.Instance:Update()");
  EXPECT_EQ(Run("return tostring(calls)"), "2");
  Run("TimeTaskManager.Instance:RemoveTask(task)");
  // Another 0.25 s would be time enough for two more calls, so a count that stays at 2 shows the
  // removal took effect.
  player().RunFrame(0.25f);
  Run("TimeTaskManager.Instance:Update()");
  EXPECT_EQ(Run("return tostring(calls)"), "2");
}

// A pool is found by the pair of name and concrete type. The host spawns the unit, the scripts
// free it, and the host then looks at where it went and spawns again to see what the pool holds.
TEST_F(ExportsTest, TheScriptsFreeAUnitIntoThePoolOfItsNameAndType) {
  using Common::Pool::Engine::PoolManager;
  // This first spawn also makes the host know a pool for ScriptedUnit. The scripts' Free depends
  // on that, since StrayUnit, which was never spawned, is turned away below.
  ScriptedUnit* unit = PoolManager::Instance().Spawn<ScriptedUnit>("fx");
  ASSERT_NE(unit, nullptr);
  engine::GameObject* stray = engine::GameObject::Create("stray");
  // Handed over as the base class, so the static type says only UnitBase. Free must find the
  // concrete type from the object itself to reach the ScriptedUnit pool.
  env().Set("unit", static_cast<GameCommon::UnitBase*>(unit));
  env().Set("stray", stray->AddComponent<StrayUnit>());
  // Freed twice and under another name: the second free changes nothing, the other name gets its own
  // pool of the same type.
  Run("local pools = Common.Pool.Engine.PoolManager.Instance pools:Free('fx', unit) pools:Free('fx', unit) "
      "pools:Free('fx', stray) pools:Free('fx', nil)");
  // Freeing switches the object off and moves it under the node of its pool, named after the
  // pool's name.
  EXPECT_FALSE(unit->gameObject()->activeSelf());
  EXPECT_EQ(unit->transform()->parent()->gameObject()->name(), "Set [fx]");
  // The name "fx" does have a pool, but for another type. The stray is refused with one logged
  // error and stays active, so a failed Free does not hide an object that is still in use.
  EXPECT_EQ(ErrorCount("no pool can hold a StrayUnit"), 1u);
  EXPECT_TRUE(stray->activeSelf());
  // The first spawn returns the freed unit. The second must be a different one: had the double
  // free stored the unit twice, two owners would now share it.
  EXPECT_EQ(PoolManager::Instance().Spawn<ScriptedUnit>("fx"), unit);
  EXPECT_EQ(PoolManager::Instance().Spawn<ScriptedUnit>("fx") == unit, false);

  // The unit is in use again after the spawn above, so this free counts as a first one. No "other"
  // pool existed, and one is made because the type is already known.
  Run("Common.Pool.Engine.PoolManager.Instance:Free('other', unit)");
  EXPECT_EQ(unit->transform()->parent()->gameObject()->name(), "Set [other]");
  Run("Common.Pool.Engine.PoolManager.Instance:Clear()");
  // Asks with the same type and name the unit was first spawned under. Null means that Clear
  // removed the pool itself and did not merely empty it.
  EXPECT_EQ(PoolManager::Instance().GetPool(std::type_index(typeid(ScriptedUnit)), "fx"), nullptr);
}

class ExportsSettingsTest : public ExportsTest {
 protected:
  // Mixes two spellings on purpose: the demo entries are flat keys containing a dot, while screen
  // is a nested object. A lookup has to cope with both. Asking for 'demo' gathers the flat keys
  // into a table with gamePort in it, and 'screen.width' walks down into the object.
  nlohmann::json PlayerSettings() const override {
    return {
        {"demo.gamePort", 40001}, {"demo.updateUrl", "http://updates.example.net:40002"}, {"screen", {{"width", 800}}}};
  }
};

TEST_F(ExportsSettingsTest, ApplicationGetSettingAnswersTheRunsSettings) {
  // The port must arrive as a Lua integer, since a float would print as 40001.0. A missing key
  // answers nil and raises no error, so scripts can test for a setting before using it.
  const SnippetCase cases[] = {
      {"an integer", "local p = Application.GetSetting('demo.gamePort') return math.type(p) .. ' ' .. p",
       "integer 40001"},
      {"a string", "return Application.GetSetting('demo.updateUrl')", "http://updates.example.net:40002"},
      {"a table", "return tostring(Application.GetSetting('demo').gamePort)", "40001"},
      {"a nested member", "return tostring(Application.GetSetting('screen.width'))", "800"},
      {"missing", "return tostring(Application.GetSetting('demo.nothing'))", "nil"},
  };
  for (const SnippetCase& c : cases) EXPECT_EQ(Run(c.code), c.expected) << c.name;
}

TEST_F(ExportsTest, ApplicationQuitEndsThePlayer) {
  Run("Application.Quit()");
  // The quit is checked only after a further frame, so this test does not require it to take
  // effect inside the script call itself.
  player().RunFrame(0.1f);
  EXPECT_TRUE(player().HasQuit());
}

}  // namespace
