// The static script bridges and the world queries as the scripts call them: several results per call,
// the engine's conventions throughout, missing arguments as script errors, and the transform left as
// it was where a direction has no length.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/NavMesh.h"
#include "engine/render/Camera.h"
#include "engine/widgets/WidgetCamera.h"
#include "framework/scripting/LuaBehaviourBase.h"
#include "framework/scripting/LuaClickCheck.h"
#include "framework/scripting/LuaSystemInfo.h"
#include "support/ExportsFixture.h"
#include "support/LuaSnippet.h"

namespace {

using engine::GameObject;
using engine::Vector3;

using test::SnippetCase;

// Numbers to three decimals (no "-0.000"), anything else as tostring gives it.
constexpr const char* kShow = R"(
show = function(...)
  local parts = {}
  for i = 1, select('#', ...) do
    local v = select(i, ...)
    if type(v) == 'number' then
      if math.type(v) == 'integer' then parts[#parts + 1] = tostring(v)
      elseif v == math.huge then parts[#parts + 1] = 'inf'
      else
        if math.abs(v) < 5e-4 then v = 0 end
        parts[#parts + 1] = string.format('%.3f', v)
      end
    else parts[#parts + 1] = tostring(v) end
  end
  return table.concat(parts, ' ')
end)";

// The cases of one test share one script environment and one scene, so globals, positions and
// rotations left by a case are what the next one starts from. Moving, removing or reordering a
// case can change the numbers expected further down.
class BridgesLuaTest : public test::ExportsFixture<> {
 protected:
  void SetUp() override {
    ExportsFixture::SetUp();
    // This defines show as a script global, so it has to run before a case that formats its
    // results with it. Floats come out with three decimals while integers and booleans keep their
    // own form, which lets an expected string tell 1 from 1.000.
    Run(kShow);
    // Two squares side by side on the ground: (0..2, 0..2) and (2..4, 0..2).
    engine::NavMesh::SetCurrent(std::make_shared<const engine::NavMeshData>(
        std::vector<Vector3>{{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}, {4, 0, 0}, {4, 0, 2}},
        std::vector<std::vector<int>>{{0, 1, 2, 3}, {1, 4, 5, 2}}, std::vector<int>{0, 0}));
  }

  // Runs the snippets in list order and compares the whole returned string with the expected one.
  // A mismatch is recorded without stopping the loop, so one failing case that sets up state can
  // bring down the ones after it; look at the first failure first.
  void ExpectCases(std::initializer_list<SnippetCase> cases) {
    for (const SnippetCase& c : cases) EXPECT_EQ(Run(c.code), c.expected) << c.name;
  }
  // Here the expected field is only a fragment of the message, unlike in ExpectCases. A snippet
  // passes when Run returns text that begins with "error: " and contains that fragment somewhere,
  // so a snippet that runs through without failing is reported too.
  void ExpectErrors(std::initializer_list<SnippetCase> cases) {
    for (const SnippetCase& c : cases) {
      const std::string result = Run(c.code);
      // Searching backwards from position 0 can match only at the very start, so this is a prefix
      // test: it gives 0 for a match and npos otherwise.
      EXPECT_EQ(result.rfind("error: ", 0), 0u) << c.name << ": " << result;
      EXPECT_NE(result.find(c.expected), std::string::npos) << c.name << ": " << result;
    }
  }

  // Makes an object without a parent at a world position. The name matters, because the scripts
  // fetch these objects by it with GameObject.Find.
  GameObject* Object(const char* name, Vector3 position) {
    GameObject* object = GameObject::Create(name);
    object->transform()->SetPosition(position);
    return object;
  }
};

// The five results are hour, minute, second, day of the week and day of the month. The week runs
// from Monday as 1 to Sunday as 7: three days and 3723000 ms after Thursday 1 January 1970 is
// Sunday the 4th at 01:02:03, hence "1 2 3 7 4". The case that changes defaultTime puts the old
// value back, since the setting outlives the snippet. Its offset of 9467280000000000 ticks of 100
// ns is 946728000 seconds, which lands on Saturday 1 January 2000 at noon.
TEST_F(BridgesLuaTest, AddMillisecondsSplitsTheDefaultTimePlusAnOffsetInUtc) {
  ExpectCases({
      {"the epoch, a Thursday", "return show(LuaSystemInfo.AddMilliseconds(0))", "0 0 0 4 1"},
      {"four days on, a Monday", "return show(LuaSystemInfo.AddMilliseconds(4 * 86400000))", "0 0 0 1 5"},
      {"a millisecond before", "return show(LuaSystemInfo.AddMilliseconds(-1))", "23 59 59 3 31"},
      {"three days and a bit", "return show(LuaSystemInfo.AddMilliseconds(3 * 86400000 + 3723000))", "1 2 3 7 4"},
      {"another default time",
       "local epoch = LuaSystemInfo.defaultTime "
       "LuaSystemInfo.defaultTime = epoch:AddTicks(9467280000000000) "
       "local r = show(LuaSystemInfo.AddMilliseconds(0)) "
       "LuaSystemInfo.defaultTime = epoch return r",
       "12 0 0 6 1"},
  });
  // Two separate limits are checked. The first value is one millisecond before 0001-01-01; its
  // ticks still fit in 64 bits, so it is the calendar range that refuses it. The largest and
  // smallest integers already overflow when milliseconds are turned into ticks, a factor of 10000,
  // and must be refused with their own message instead of wrapping round to some valid date.
  ExpectErrors({
      {"before the calendar", "return LuaSystemInfo.AddMilliseconds(-62135596800001)", "leaves 0001-01-01..9999-12-31"},
      {"ticks past 64 bits", "return LuaSystemInfo.AddMilliseconds(math.maxinteger)", "do not fit in 64-bit ticks"},
      {"ticks below 64 bits", "return LuaSystemInfo.AddMilliseconds(math.mininteger)", "do not fit in 64-bit ticks"},
  });
}

// A full battery answers false just like a discharging or unknown one; of these five states only
// "Charging" counts.
TEST_F(BridgesLuaTest, IsChargingOnlyWhileCharging) {
  const std::pair<const char*, const char*> cases[] = {{"Charging", "true"},
                                                       {"Full", "false"},
                                                       {"Discharging", "false"},
                                                       {"NotCharging", "false"},
                                                       {"Unknown", "false"}};
  for (const auto& [status, expected] : cases) {
    // The battery status is part of the settings a player is started with, so each state needs a
    // restart. SetUp defined show once, before these restarts, which is why the check below
    // formats with plain tostring.
    RestartPlayer({{"device", {{"batteryStatus", status}}}});
    EXPECT_EQ(Run("return tostring(LuaSystemInfo.IsCharging())"), expected) << status;
  }
}

// The cases form one sequence on the mover. For example, SetRotation turns it 90 degrees about y
// so that forward is +x, and SetRotate then adds another 90 about its own axes, giving -z. Looking
// at its own position has no direction, so the -z left by the previous look must survive.
TEST_F(BridgesLuaTest, TransformsReadAndWriteAsNumbers) {
  GameObject* parent = Object("parent", {10, 0, 0});
  // An offset and a scale of 2 make local and world values differ once the mover is a child: local
  // x = 1 becomes 10 + 2 * 1 = 12 in the world, and local y = 1 becomes 2. The parent is not
  // rotated, so forward directions read the same in both spaces.
  parent->transform()->SetLocalScale({2, 2, 2});
  Object("mover", {1, 2, 3});
  // Only z differs from the mover, 7 against 3, which gives the distance of 4. The second distance
  // function takes a point as three numbers; (1, 2, 0) is 3 away.
  Object("other", {1, 2, 7});
  Run("mover = GameObject.Find('mover').transform other = GameObject.Find('other').transform "
      "parent = GameObject.Find('parent').transform");
  ExpectCases({
      {"position", "return show(LuaTransform.GetPos(mover))", "1.000 2.000 3.000"},
      {"distance", "return show(LuaTransform.GetDistance(mover, other), LuaTransform.GetDistance2(mover, 1, 2, 0))",
       "4.000 3.000"},
      {"set and lerp",
       "LuaTransform.SetPos(mover, 0, 0, 0) LuaTransform.SetLerpPos(mover, 4, 0, 0, 0.25) "
       "return show(LuaTransform.GetPos(mover))",
       "1.000 0.000 0.000"},
      {"lerp clamps", "LuaTransform.SetLerpPos(mover, 3, 0, 0, 7) return show(LuaTransform.GetPos(mover))",
       "3.000 0.000 0.000"},
      {"rotation from angles", "LuaTransform.SetRotation(mover, 0, 90, 0) return show(LuaTransform.GetForward(mover))",
       "1.000 0.000 0.000"},
      {"turning about its own axes",
       "LuaTransform.SetRotate(mover, 0, 90, 0) return show(LuaTransform.GetForward(mover))", "0.000 0.000 -1.000"},
      {"the up of a pitched transform",
       "LuaTransform.SetRotation(mover, 90, 0, 0) return show(LuaTransform.GetUp(mover))", "0.000 0.000 1.000"},
      {"look at a point",
       "LuaTransform.SetPos(mover, 0, 0, 0) LuaTransform.LookAt(mover, 0, 0, -5) "
       "return show(LuaTransform.GetForward(mover))",
       "0.000 0.000 -1.000"},
      {"look at its own position keeps the rotation",
       "LuaTransform.LookAt(mover, 0, 0, 0) "
       "return show(LuaTransform.GetForward(mover))",
       "0.000 0.000 -1.000"},
      {"the quaternion of three angles", "return show(LuaQuaternion.Euler(0, 90, 0))", "0.000 0.707 0.000 0.707"},
      {"local values with a parent",
       "LuaTransform.SetlocalTransform(mover, parent, Vector3(1, 0, 0), Quaternion(0, 0, 0, 1), Vector3(3, 3, 3)) "
       "return show(LuaTransform.GetPos(mover)) .. ' | ' .. show(LuaTransform.GetLocalScale(mover))",
       "12.000 0.000 0.000 | 3.000 3.000 3.000"},
      {"local values from numbers",
       "LuaTransform.SetlocalTransform2(mover, 1, 2, 3, 0, 180, 0, 1, 1, 1) "
       "return show(LuaTransform.GetLocalPos(mover)) .. ' | ' .. "
       "show(LuaTransform.GetForward(mover))",
       "1.000 2.000 3.000 | 0.000 0.000 -1.000"},
      {"local position and scale",
       "LuaTransform.SetlocalPos(mover, 0, 1, 0) LuaTransform.SetlocalScale(mover, 1, 2, 1) "
       "return show(LuaTransform.GetPos(mover))",
       "10.000 2.000 0.000"},
  });
  // The second case destroys the object behind the global other while a local still holds its
  // transform, so other is unusable from there on. A dead transform has to raise a script error
  // that says so, not return stale coordinates.
  ExpectErrors({
      {"no transform", "LuaTransform.SetPos(nil, 1, 2, 3)", "Transform"},
      {"a destroyed transform", "local t = other GameObject.DestroyImmediate(t.gameObject) LuaTransform.GetPos(t)",
       "destroyed"},
      {"a number that is not", "LuaTransform.SetPos(mover, 'x', 2, 3)", "number"},
  });
}

// The caster's pose is carried from case to case. LookAt towards (0, 10, 10) tilts forward to (0,
// 0.707, 0.707), while SetLookAt ignores the height difference and leaves a pitch of 0.
// SetRotateAround moves and turns: (1, 0, 0) goes to (0, 0, -1) and the forward of -x becomes +z.
// The case without an axis then prints both to show that neither changed. The tick count differs
// on every run, so it is compared only with a lower bound.
TEST_F(BridgesLuaTest, CallBridgeVectorsAndTurns) {
  Object("caster", {0, 0, 0});
  Object("target", {0, 10, 10});
  Run("caster = GameObject.Find('caster').transform target = GameObject.Find('target').transform");
  ExpectCases({
      {"vector unchanged", "return show(LuaCallBridge.CreateVector3(1, 2, 3))", "1.000 2.000 3.000"},
      {"offset position", "return show(LuaCallBridge.GetTargetPos(target, Vector3(1, 1, 1)))", "1.000 11.000 11.000"},
      {"sum", "return show(LuaCallBridge.GetVector3Add(Vector3(1, 2, 3), Vector3(1, 1, 1)))", "2.000 3.000 4.000"},
      {"lerp", "return show(LuaCallBridge.GetLerpPos(caster, Vector3(10, 0, 0), 0.3))", "3.000 0.000 0.000"},
      {"distances",
       "return show(LuaCallBridge.GetVector3Distance(Vector3(0, 0, 0), Vector3(3, 4, 0)), "
       "LuaCallBridge.GetVector3AndPosDistance(0, 0, 0, Vector3(0, 3, 4)), "
       "LuaCallBridge.GetVector2Distance(Vector2(0, 0), Vector2(3, 4)), "
       "LuaCallBridge.GetVector2AndPosDistance(0, 0, Vector2(6, 8)), "
       "LuaCallBridge.GetVector2AndPosDistance1(1, 1, 4, 5))",
       "5.000 5.000 5.000 10.000 5.000"},
      {"angle", "return show(LuaCallBridge.GetVector3Angle(Vector3(1, 0, 0), Vector3(0, 0, -2)))", "90.000"},
      {"normalised", "return show(LuaCallBridge.GetNormalizeVector3(Vector3(0, 0, 5)))", "0.000 0.000 1.000"},
      {"too short to normalise", "return show(LuaCallBridge.GetNormalizeVector3(Vector3(0, 0, 0)))",
       "0.000 0.000 0.000"},
      {"look at a point above leans back",
       "LuaCallBridge.LookAt(caster, Vector3(0, 10, 10)) return show(LuaTransform.GetForward(caster))",
       "0.000 0.707 0.707"},
      {"levelled look at",
       "LuaCallBridge.SetLookAt(caster, target) return show(caster.eulerAngles.x) .. ' ' .. "
       "show(LuaTransform.GetForward(caster))",
       "0.000 0.000 0.000 1.000"},
      {"front",
       "LuaCallBridge.SetRotate(caster, Vector3(0, 1, 0), 90) LuaCallBridge.SetFrontDir(caster) "
       "return show(LuaTransform.GetForward(caster))",
       "0.000 0.000 1.000"},
      {"rotate by direction times speed",
       "LuaCallBridge.SetRotate(caster, Vector3(0, 1, 0), 90) "
       "return show(LuaTransform.GetForward(caster))",
       "1.000 0.000 0.000"},
      {"look along", "LuaCallBridge.SetLookDir(caster, Vector3(-2, 0, 0)) return show(LuaTransform.GetForward(caster))",
       "-1.000 0.000 0.000"},
      {"look along nothing keeps the rotation",
       "LuaCallBridge.SetLookDir(caster, Vector3(0, 0, 0)) "
       "return show(LuaTransform.GetForward(caster))",
       "-1.000 0.000 0.000"},
      {"around a centre",
       "LuaTransform.SetPos(caster, 1, 0, 0) "
       "LuaCallBridge.SetRotateAround(caster, Vector3(0, 0, 0), Vector3(0, 1, 0), 90) "
       "return show(LuaCallBridge.GetTransformPos(caster))",
       "0.000 0.000 -1.000"},
      {"around no axis stays",
       "LuaCallBridge.SetRotateAround(caster, Vector3(5, 0, 0), Vector3(0, 0, 0), 90) "
       "return show(LuaCallBridge.GetTransformPos(caster)) .. ' ' .. "
       "show(LuaTransform.GetForward(caster))",
       "0.000 0.000 -1.000 0.000 0.000 1.000"},
      {"up and local position",
       "return show(LuaCallBridge.GetTransformUp(target)) .. ' ' .. "
       "show(LuaCallBridge.GetTransformLocalPos(target))",
       "0.000 1.000 0.000 0.000 10.000 10.000"},
      {"ticks are local time now", "return tostring(LuaCallBridge.GetNowTicks() > 638000000000000000)", "true"},
  });
}

// The two squares share the edge at x = 2, so walks and paths cross it without a stop and the
// outer border is x = 0..4, z = 0..2. The ray towards x = 5 therefore ends at x = 4, 3.5 from its
// start, with a normal pointing back inside. A walk that arrives returns false and six zeros. Off
// the mesh, the ray cast and closest edge helpers fill the position with 999999, while
// SamplePosition leaves it infinite.
TEST_F(BridgesLuaTest, NavigationAnswersAsNumbers) {
  GameObject* walker = Object("walker", {0.5f, 0, 1});
  // At one unit per second the distance walked equals the time simulated, which the check after
  // the frames relies on.
  walker->AddComponent<engine::NavMeshAgent>()->speed = 1;
  Run("agent = GameObject.Find('walker'):GetComponent('NavMeshAgent')");
  ExpectCases({
      {"walk reaches its end", "return show(LuaCallBridge.NavMeshRayCast(Vector3(0.5, 0, 1), Vector3(3.5, 0, 1), -1))",
       "false 0.000 0.000 0.000 0.000 0.000 0.000"},
      {"walk stopped at the far side",
       "return show(LuaCallBridge.NavMeshRayCast(Vector3(0.5, 0, 1), Vector3(5, 0, 1), -1))",
       "true 4.000 0.000 1.000 -1.000 0.000 0.000"},
      {"hit position and normal",
       "local found, hit = NavMesh.FindClosestEdge(Vector3(1, 0, 0.5), -1) "
       "return show(found, LuaCallBridge.GetNavMeshHitPos(hit)) .. ' ' .. show(LuaCallBridge.GetNavMeshHitNormal(hit))",
       "true 1.000 0.000 0.000 0.000 0.000 1.000"},
      {"path corners",
       "local path = NavMeshPath() NavMesh.CalculatePath(Vector3(0.5, 0, 1), Vector3(3, 0, 1.5), -1, path) "
       "return show(#path.corners, LuaCallBridge.GetNavPathCornerByIndex(path, 1))",
       "2 3.000 0.000 1.500"},
      {"agent's next position",
       "agent:SetDestination(Vector3(3.5, 0, 1)) return show(LuaCallBridge.GetAgentNextPos(agent))",
       "0.500 0.000 1.000"},
      {"helpers' ray cast",
       "local hit = Helpers.MakeRayCast(Vector3(0.5, 0, 1), Vector3(5, 0, 1)) "
       "return show(hit.hit, hit.position.x, hit.distance)",
       "true 4.000 3.500"},
      {"helpers' ray cast off the mesh",
       "local hit = Helpers.MakeRayCast(Vector3(-1, 0, 1), Vector3(1, 0, 1)) "
       "return show(hit.position.x, hit.position.y, hit.position.z)",
       "999999.000 999999.000 999999.000"},
      {"helpers' closest edge off the mesh",
       "local hit = Helpers.FindClosestEdge(Vector3(9, 0, 9)) "
       "return show(hit.hit, hit.position.z)",
       "false 999999.000"},
      {"helpers' sampled position as the engine gives it",
       "local hit = Helpers.SamplePosition(Vector3(9, 0, 9), 1, -1) "
       "return show(hit.hit, hit.position.x)",
       "false inf"},
      {"helpers' sampled position",
       "local hit = Helpers.SamplePosition(Vector3(5, 0, 1), 2, -1) "
       "return show(hit.hit, hit.position.x, hit.distance)",
       "true 4.000 1.000"},
  });
  // The agent got its destination in the "agent's next position" case and had not moved by then,
  // as no frame had run. Four frames of 0.25 s make one second, so it goes from x = 0.5 to 1.5.
  player().RunFrames(4, 0.25f);
  EXPECT_EQ(Run("return show(LuaCallBridge.GetAgentNextPos(agent))"), "1.500 0.000 1.000");
  // Corner indices start at 0, so a fresh path without corners already refuses index 0. A negative
  // index is refused as well and does not count from the end.
  ExpectErrors({
      {"corner past the end", "local path = NavMeshPath() LuaCallBridge.GetNavPathCornerByIndex(path, 0)",
       "corner 0 of a path with 0 corners"},
      {"negative corner",
       "local path = NavMeshPath() NavMesh.CalculatePath(Vector3(0.5, 0, 1), Vector3(1, 0, 1), -1, path) "
       "LuaCallBridge.GetNavPathCornerByIndex(path, -1)",
       "corner -1 of a path with 2 corners"},
      {"no path", "LuaCallBridge.GetNavPathCornerByIndex(nil, 0)", "NavMeshPath"},
      {"no agent", "LuaCallBridge.GetAgentNextPos(nil)", "NavMeshAgent"},
  });
}

// SetHeadPos takes the bar, the head, a flag to place at once, a flag to lerp, and the UI camera.
// The first flag wins over the second. With only the lerp flag set, a call covers half of the
// remaining way, so x goes from 0 to 50 and then to 75. With neither flag the bar jumps straight
// to 100.
TEST_F(BridgesLuaTest, CamerasPlaceHeadBarsAndConvertPoints) {
  // From z = -10 the origin lies straight ahead at depth 10, which is the third viewport value. In
  // the other direction, depth 4 at the viewport's centre is z = -10 + 4 = -6.
  GameObject* mainObject = Object("main", {0, 0, -10});
  // The tag is what makes this the camera that Camera.main returns. The UI camera stays untagged,
  // so the two cannot be taken for each other.
  mainObject->SetTag("MainCamera");
  mainObject->AddComponent<engine::Camera>();
  // Being 100 units away on x, this camera gives a placed bar x = 100 while the head stays at 0,
  // so a result in the wrong camera's space shows at once.
  GameObject* uiObject = Object("ui", {100, 0, 0});
  auto* ui = uiObject->AddComponent<engine::Camera>();
  ui->orthographic = true;
  ui->orthographicSize = 1;
  Object("bar", {0, 0, 0});
  Object("head", {0, 0, 0});
  Run("main = Camera.main ui = GameObject.Find('ui'):GetComponent('Camera') bar = GameObject.Find('bar') "
      "head = GameObject.Find('head').transform");
  ExpectCases({
      {"world to viewport", "return show(LuaCallBridge.WorldToViewportPoint(main, 0, 0, 0))", "0.500 0.500 10.000"},
      {"viewport to world", "return show(LuaCallBridge.ViewportToWorldPoint(main, 0.5, 0.5, 4))", "0.000 0.000 -6.000"},
      // The head at the main camera's centre: the bar at the UI camera's centre, on its plane.
      {"placed at once",
       "LuaCallBridge.SetHeadPos(bar, head, true, true, ui) return show(LuaTransform.GetPos(bar.transform))",
       "100.000 0.000 0.000"},
      {"moved half way",
       "LuaTransform.SetPos(bar.transform, 0, 0, 0) LuaCallBridge.SetHeadPos(bar, head, false, true, ui) "
       "return show(LuaTransform.GetPos(bar.transform))",
       "50.000 0.000 0.000"},
      {"half way again",
       "LuaCallBridge.SetHeadPos(bar, head, false, true, ui) return show(LuaTransform.GetPos(bar.transform))",
       "75.000 0.000 0.000"},
      {"no lerp",
       "LuaTransform.SetPos(bar.transform, 0, 0, 0) LuaCallBridge.SetHeadPos(bar, head, false, false, ui) "
       "return show(LuaTransform.GetPos(bar.transform))",
       "100.000 0.000 0.000"},
      {"no target does nothing",
       "LuaTransform.SetPos(bar.transform, 0, 0, 0) LuaCallBridge.SetHeadPos(bar, nil, true, true, ui) "
       "return show(LuaTransform.GetPos(bar.transform))",
       "0.000 0.000 0.000"},
  });
  // A missing camera is a script error, in contrast to a missing head, which the "no target does
  // nothing" case expects to be ignored quietly.
  ExpectErrors({
      {"no camera", "LuaCallBridge.WorldToViewportPoint(nil, 0, 0, 0)", "Camera"},
      {"no UI camera", "LuaCallBridge.SetHeadPos(bar, head, true, true, nil)", "Camera"},
  });
  // The bar still stands at the origin, where the "no target" case left it. The same call that
  // placed it at x = 100 before must now leave it there, and must do so without a script error,
  // since the result is compared as a whole.
  engine::Object::DestroyImmediate(mainObject);
  EXPECT_EQ(Run("LuaCallBridge.SetHeadPos(bar, head, true, true, ui) return show(LuaTransform.GetPos(bar.transform))"),
            "0.000 0.000 0.000")
      << "without a main camera nothing moves";
}

TEST_F(BridgesLuaTest, ClickChecksCastFromTheUICamera) {
  // This has to come before the cameras are made: both checks must answer false, not fail, while
  // there is nothing to cast from.
  EXPECT_EQ(
      Run("return show(LuaClickCheck.Raycast(640, 360, 0, 100, -1), LuaClickCheck.HaveNoControl(640, 360, 0, -1))"),
      "false false")
      << "no UI camera";
  GameObject* cameraObject = Object("ui camera", {0, 0, -10});
  cameraObject->AddComponent<engine::Camera>();
  cameraObject->AddComponent<engine::WidgetCamera>();
  GameObject* control = Object("Control", {0, 0, 0});
  control->AddComponent<engine::BoxCollider>();
  // The wall stands behind the control on the same line of sight, so a cast through (640, 360) can
  // meet both. With the wall on layer 4 and the control on layer 0, mask 1 picks only the control,
  // 1 << 4 only the wall, and -1 both.
  GameObject* wall = Object("Wall", {0, 0, 20});
  wall->AddComponent<engine::BoxCollider>();
  wall->SetLayer(4);
  // HaveNoControl is true when the cast meets something besides a Control: the control alone gives
  // false, control and wall together give true, and hitting nothing gives false. For Raycast the
  // fourth argument is the reach; the control's front face is about 9.5 away, so 5 falls short and
  // 100 does not.
  ExpectCases({
      {"a hit", "return show(LuaClickCheck.Raycast(640, 360, 0, 100, -1))", "true"},
      {"too short", "return show(LuaClickCheck.Raycast(640, 360, 0, 5, -1))", "false"},
      {"beside it", "return show(LuaClickCheck.Raycast(0, 0, 0, 100, -1))", "false"},
      {"only a Control", "return show(LuaClickCheck.HaveNoControl(640, 360, 0, 1))", "false"},
      {"a Control and something else", "return show(LuaClickCheck.HaveNoControl(640, 360, 0, -1))", "true"},
      {"only something else", "return show(LuaClickCheck.HaveNoControl(640, 360, 0, 1 << 4))", "true"},
      {"nothing", "return show(LuaClickCheck.HaveNoControl(0, 0, 0, -1))", "false"},
  });
}

// The two copying helpers treat the same item differently. Constitute returns a list of active
// copies with the local position reset to zero and the scale to one. CreateNewObj returns a single
// copy that keeps the inactive state, layer, position and scale. Both put the copy under the
// item's parent and return nil for nil.
TEST_F(BridgesLuaTest, NullTestsAndCopies) {
  Object("gone", {0, 0, 0});
  // The collider reaches half a unit from its centre, so a ray from the origin meets it at 4.5,
  // not 5. A ray that misses still returns a hit object, with a nil collider and a distance of 0.
  GameObject* box = Object("box", {0, 0, 5});
  box->AddComponent<engine::BoxCollider>();
  GameObject* parent = Object("parent", {10, 0, 0});
  GameObject* item = Object("item", {0, 0, 0});
  item->transform()->SetParent(parent->transform(), false);
  // These values, the layer and the inactive state all differ from what a new object has, so a
  // copy that lost or reset one of them can be told from a faithful one. They are set after
  // parenting and so are relative to the parent.
  item->transform()->SetLocalPosition({1, 2, 3});
  item->transform()->SetLocalScale({2, 2, 2});
  item->AddComponent<LuaBehaviourBase>();
  item->SetLayer(5);
  item->SetActive(false);
  // The inactive item is reached through its active parent's transform instead of by a search for
  // its own name.
  Run("item = GameObject.Find('parent').transform:Find('item').gameObject");
  ExpectCases({
      {"extension: nil", "return show(EngineObjectExtention.IsNull(nil))", "true"},
      {"extension: live", "return show(EngineObjectExtention.IsNull(item))", "false"},
      {"extension: destroyed",
       "local g = GameObject.Find('gone') GameObject.DestroyImmediate(g) "
       "return show(EngineObjectExtention.IsNull(g), g:IsNull())",
       "true true"},
      {"helpers: a table", "return show(Helpers.IsNull({}), Helpers.IsNull(Vector3(1, 2, 3)), Helpers.IsNull(item))",
       "true true false"},
      {"helpers' ray cast",
       "local hit = Helpers.Raycast(Ray(Vector3(0, 0, 0), Vector3(0, 0, 1)), 100, -1) "
       "return show(hit.collider.gameObject.name, hit.distance)",
       "box 4.500"},
      {"helpers' ray cast missing",
       "local hit = Helpers.Raycast(Ray(Vector3(0, 0, 0), Vector3(0, 1, 0)), 100, -1) "
       "return show(hit.collider, hit.distance)",
       "nil 0.000"},
      {"constitute",
       "local list = Helpers.Constitute(item, 2) local t = list[1].transform "
       "return show(#list, list[1].gameObject.activeSelf, t.parent.name) .. ' ' .. "
       "show(LuaTransform.GetLocalPos(t)) .. ' ' .. show(LuaTransform.GetLocalScale(t))",
       "2 true parent 0.000 0.000 0.000 1.000 1.000 1.000"},
      {"constitute nothing", "return show(Helpers.Constitute(nil, 2))", "nil"},
      {"create one",
       "local b = Helpers.CreateNewObj(item) local t = b.transform "
       "return show(b.gameObject.activeSelf, b.gameObject.layer, t.parent.name) .. ' ' .. "
       "show(LuaTransform.GetLocalPos(t)) .. ' ' .. show(LuaTransform.GetLocalScale(t))",
       "false 5 parent 1.000 2.000 3.000 2.000 2.000 2.000"},
      {"create from nothing", "return show(Helpers.CreateNewObj(nil))", "nil"},
  });
}

// The effect is a component on the main camera that Helpers.colorCur keeps between calls.
// Switching it off only disables it, so the same component is there to be switched on again. With
// a saturation of 0, pure red comes out as the same 0.220 in all three channels.
TEST_F(BridgesLuaTest, TheDeadSceneEffectGreysTheMainCamera) {
  // No camera exists yet, so the call must leave colorCur nil and log one error without failing
  // the script.
  EXPECT_EQ(Run("Helpers.ShowDeadSceneEffect(true) return show(Helpers.colorCur)"), "nil");
  EXPECT_EQ(ErrorCount("if (colorCur == null)"), 1u) << "no main camera to carry it";
  GameObject* camera = Object("main", {0, 0, 0});
  camera->SetTag("MainCamera");
  camera->AddComponent<engine::Camera>();
  // The effect needs these three shader files and disables itself when one is missing, as the next
  // test shows, so they are written before it is made.
  for (const char* name : {"ColorCorrectionCurves", "ColorCorrectionCurvesSimple", "ColorCorrectionSelective"})
    dataFolder().Write(std::string("Resources/Shaders/") + name + ".shader",
                       std::string(R"({"name": ")") + name + "\"}");
  ExpectCases({
      {"made and on",
       "Helpers.ShowDeadSceneEffect(true) effect = Helpers.colorCur "
       "return show(effect.enabled, effect.saturation)",
       "true 0.000"},
      {"grey", "local c = effect:Apply(Color(1, 0, 0, 1)) return show(c.r, c.g, c.b)", "0.220 0.220 0.220"},
      {"off", "Helpers.ShowDeadSceneEffect(false) return show(effect.enabled, Helpers.colorCur == effect)",
       "false true"},
  });
  player().RunFrame(0.02f);
  EXPECT_EQ(Run("Helpers.ShowDeadSceneEffect(true) return show(effect.enabled)"), "true") << "its shaders loaded";
  // The effect goes down with its camera, which leaves colorCur pointing at a destroyed component.
  // The next call has to notice that and build a new one, not enable the dead one.
  engine::Object::DestroyImmediate(camera);
  GameObject* next = Object("next", {0, 0, 0});
  next->SetTag("MainCamera");
  next->AddComponent<engine::Camera>();
  EXPECT_EQ(Run("Helpers.ShowDeadSceneEffect(true) return show(Helpers.colorCur.gameObject.name)"), "next")
      << "made again on the new main camera";
}

// With no shader files written, the effect is made as usual and is found disabled after one frame,
// with a log line that names the effect and the camera's object.
TEST_F(BridgesLuaTest, TheDeadSceneEffectWithoutShadersTurnsItselfOff) {
  GameObject* camera = Object("main", {0, 0, 0});
  camera->SetTag("MainCamera");
  camera->AddComponent<engine::Camera>();
  Run("Helpers.ShowDeadSceneEffect(true)");
  player().RunFrame(0.02f);
  EXPECT_EQ(Run("return show(Helpers.colorCur.enabled)"), "false");
  EXPECT_TRUE(log().Contains("ColorCorrectionCurves on main: a shader is missing"));
}

// What a tap picks from is nearest first, whatever order the colliders were made in.
TEST_F(BridgesLuaTest, TapHitsComeNearestFirst) {
  GameObject* cameraObject = Object("camera", {0, 0, -10});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  // The creation order, far, near, middle, is neither the expected order nor its reverse, so an
  // unsorted or wrongly sorted list fails.
  for (const auto& [name, z] : {std::pair{"far", 20.0f}, std::pair{"near", 0.0f}, std::pair{"middle", 10.0f}})
    Object(name, {0, 0, z})->AddComponent<engine::BoxCollider>();
  std::vector<std::string> names;
  // This calls the C++ function directly and hands it the camera, so unlike the script checks it
  // needs no UI camera in the scene.
  for (const engine::RaycastHit& hit : LuaClickCheck::HitsNearestFirst(*camera, 640, 360, 0, 100, -1))
    names.push_back(hit.collider()->name());
  EXPECT_EQ(names, (std::vector<std::string>{"near", "middle", "far"}));
  // Seen from z = -10 the front faces are about 9.5, 19.5 and 29.5 away, so a reach of 20 takes in
  // the first two and leaves out the far one.
  EXPECT_EQ(LuaClickCheck::HitsNearestFirst(*camera, 640, 360, 0, 20, -1).size(), 2u);
}

}  // namespace
