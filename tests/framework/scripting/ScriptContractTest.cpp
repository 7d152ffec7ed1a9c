// The script contract of the Lua host, the script-bound behaviours, the SDK listener, the script and
// unit pools and the curves: the shape in which the scripts use each member, checked against the
// registered binding.
#include <gtest/gtest.h>

#include "support/ProcessReset.h"
#include "support/ScriptContract.h"

namespace {

using test::MemberKind;

// Each row gives the class by its full script name, the member and the way scripts use it. The
// dotted prefix matters, as there are two PoolManager classes with different members: only the Lua
// one lists Spawn. Constructors are entered under the name New. The kind is part of the contract:
// UnitPoolItem's name has to be writable, its m_scriptName read-only. A member may stand under a
// derived class, like `enabled` under LuaBehaviourBase, which then has to offer it through
// inheritance. The names are plain strings, so renaming a C++ member never changes a row, and a
// wrong row shows up only when the test runs.
constexpr test::ScriptMember kScriptingContract[] = {
    {"LuaManager", "Instance", MemberKind::ReadOnlyStaticProperty},
    {"LuaManager", "Init", MemberKind::Method},
    {"LuaManager", "InitLibrary", MemberKind::Method},
    {"LuaManager", "PatchSearchPath", MemberKind::Method},
    {"LuaManager", "Update", MemberKind::Method},
    {"LuaManager", "Destroy", MemberKind::Method},
    {"LuaManager", "DoFile", MemberKind::Method},
    {"LuaManager", "GetLuaModule", MemberKind::Method},
    {"LuaManager", "GetLuaSingleton", MemberKind::Method},
    {"LuaManager", "UniqueEnv", MemberKind::ReadOnlyProperty},

    {"LuaBehaviourBase", "Module", MemberKind::WritableProperty},
    {"LuaBehaviourBase", "GetLuaScriptName", MemberKind::Method},
    {"LuaBehaviourBase", "SetLuaScriptName", MemberKind::Method},
    {"LuaBehaviourBase", "SetLuaModuleName", MemberKind::Method},
    {"LuaBehaviourBase", "SetLuaModule", MemberKind::Method},
    {"LuaBehaviourBase", "Dispose", MemberKind::Method},
    {"LuaBehaviourBase", "UpdateAnchors", MemberKind::Method},
    {"LuaBehaviourBase", "DisposeAll", MemberKind::StaticMethod},
    // A behaviour still, through the loader behaviour it derives from.
    {"LuaBehaviourBase", "enabled", MemberKind::WritableProperty},
    {"LuaBehaviourBase", "StartCoroutine", MemberKind::Method},
    {"PoolSpawBase", "ViewOnLoad", MemberKind::WritableProperty},
    {"PoolSpawBase", "ViewOnShow", MemberKind::WritableProperty},
    {"PoolSpawBase", "ViewOnClose", MemberKind::WritableProperty},
    {"PoolSpawBase", "OnLoad", MemberKind::Method},
    {"PoolSpawBase", "OnShow", MemberKind::Method},
    {"PoolSpawBase", "OnClose", MemberKind::Method},
    {"PoolSpawBase", "Module", MemberKind::WritableProperty},
    {"UILuaBehaviourModule", "Module", MemberKind::WritableProperty},
    {"UILuaBehaviourModule", "Dispose", MemberKind::Method},
    {"ViewBase", "SetLuaScriptName", MemberKind::Method},
    {"ViewBase", "GetLuaScriptName", MemberKind::Method},

    {"SDKListener", "Instance", MemberKind::ReadOnlyStaticProperty},
    {"SDKListener", "Init", MemberKind::Method},
    {"SDKListener", "OnGetEngineMessage", MemberKind::Method},
    {"SDKListener", "PayCompleted", MemberKind::Method},
    {"SDKListener", "PayCancel", MemberKind::Method},

    {"Common.Pool.Lua.PoolManager", "Instance", MemberKind::ReadOnlyStaticProperty},
    {"Common.Pool.Lua.PoolManager", "root", MemberKind::ReadOnlyProperty},
    {"Common.Pool.Lua.PoolManager", "Spawn", MemberKind::Method},
    {"Common.Pool.Lua.PoolManager", "Free", MemberKind::Method},
    {"Common.Pool.Lua.PoolManager", "Clear", MemberKind::Method},
    {"UnitPoolItem", "name", MemberKind::WritableProperty},
    {"UnitPoolItem", "m_scriptName", MemberKind::ReadOnlyProperty},
    {"UnitPoolItem", "gameObject", MemberKind::ReadOnlyProperty},
    {"UnitPoolItem", "poolItemObj", MemberKind::ReadOnlyProperty},
    {"UnitPoolItem", "transform", MemberKind::ReadOnlyProperty},
    {"UnitPoolItem", "Module", MemberKind::ReadOnlyProperty},
    {"UnitPoolItem", "Init", MemberKind::Method},
    {"UnitPoolItem", "LoadSuccess", MemberKind::Method},
    {"Common.Pool.Engine.PoolManager", "Instance", MemberKind::ReadOnlyStaticProperty},
    {"Common.Pool.Engine.PoolManager", "root", MemberKind::ReadOnlyProperty},
    {"Common.Pool.Engine.PoolManager", "Free", MemberKind::Method},
    {"Common.Pool.Engine.PoolManager", "Clear", MemberKind::Method},
    {"Common.Pool.Engine.PoolIdentifier", "New", MemberKind::Constructor},
    {"Common.Pool.Engine.PoolIdentifier", "name", MemberKind::WritableProperty},
    {"Common.Pool.Engine.PoolIdentifier", "Equal", MemberKind::Method},
    {"GameCommon.UnitBase", "InitResource", MemberKind::Method},
    {"GameCommon.UnitBase", "Destroy", MemberKind::Method},
    {"GameCommon.UnitBase", "Free", MemberKind::Method},
    {"GameCommon.GameUnitCreater", "CreateGameUnit", MemberKind::StaticMethod},
    {"GameCommon.PoolObjectBase", "Free", MemberKind::Method},

    // The curves the cameras and the tweens take.
    {"Keyframe", "New", MemberKind::Constructor},
    {"Keyframe", "time", MemberKind::WritableProperty},
    {"Keyframe", "value", MemberKind::WritableProperty},
    {"Keyframe", "inTangent", MemberKind::WritableProperty},
    {"Keyframe", "outTangent", MemberKind::WritableProperty},
    {"AnimationCurve", "New", MemberKind::Constructor},
    {"AnimationCurve", "length", MemberKind::ReadOnlyProperty},
    {"AnimationCurve", "keys", MemberKind::WritableProperty},
    {"AnimationCurve", "Evaluate", MemberKind::Method},
    {"AnimationCurve", "AddKey", MemberKind::Method},
    {"AnimationCurve", "MoveKey", MemberKind::Method},
    {"AnimationCurve", "RemoveKey", MemberKind::Method},
    {"AnimationCurve", "Linear", MemberKind::StaticMethod},
    {"AnimationCurve", "Constant", MemberKind::StaticMethod},
    {"AnimationCurve", "EaseInOut", MemberKind::StaticMethod},
    {"Time", "timeSinceLevelLoad", MemberKind::ReadOnlyStaticProperty},

    // What a bound table and a script routine are made of.
    {"Component", "gameObject", MemberKind::ReadOnlyProperty},
    {"Component", "transform", MemberKind::ReadOnlyProperty},
    {"Behaviour", "StartCoroutine", MemberKind::Method},
    {"Behaviour", "StopCoroutine", MemberKind::Method},
    {"Behaviour", "StopAllCoroutines", MemberKind::Method},
    {"WaitForSeconds", "New", MemberKind::Constructor},
    {"WaitForSecondsRealtime", "New", MemberKind::Constructor},
    {"NextFrame", "New", MemberKind::Constructor},
    {"WaitForEndOfFrame", "New", MemberKind::Constructor},
    {"WaitForFixedUpdate", "New", MemberKind::Constructor},
};

// Adds nothing to its base; it exists to give this check a suite name of its own, because
// googletest wants all tests of one suite to share the same fixture class. The base is the process
// reset fixture and not the Player fixture that the pool and listener tests use, so no content is
// packed and no Lua host is started here: the check concerns which members are exported and in
// what shape, not what they do when called. A test that needs live objects belongs with one of
// those other fixtures.
class ScriptingScriptContractTest : public test::ProcessResetTest {};

// One test covers the whole table, so a new export needs a new row and no new test. Behaviour is
// left to the neighbouring tests: that Spawn is a method is settled here, what it returns is
// settled by the pool tests. Changing a property from writable to read-only, or a static method to
// an instance one, is a change of contract even if all C++ callers still compile, because scripts
// bind by name at run time.
TEST_F(ScriptingScriptContractTest, TheScriptingExportsHaveTheirScriptShapes) {
  // The array is handed over whole, without a separate count, so rows can be added or removed in
  // the table above with nothing to adjust here.
  test::ExpectScriptContract(kScriptingContract);
}

}  // namespace
