// The script contract of the entry's exports: the application object, the UI folder setting, the splash
// behaviour and Helpers, the one class through which the scripts reach the static utilities of every
// layer. Checked against the registered binding.
#include <gtest/gtest.h>

#include "engine/lua/Lua.h"
#include "framework/entry/Exports.h"
#include "support/ProcessReset.h"
#include "support/ScriptContract.h"

namespace {

using test::MemberKind;

constexpr test::ScriptMember kEntryContract[] = {
    {"Game", "New", MemberKind::Constructor},
    {"Game", "gameUpdate", MemberKind::WritableProperty},
    {"Game", "gameFixedUpdate", MemberKind::WritableProperty},
    {"Game", "gameExit", MemberKind::WritableProperty},
    {"Game", "Init", MemberKind::Method},
    {"Game", "Update", MemberKind::Method},
    {"Game", "FixedUpdate", MemberKind::Method},
    {"Game", "OnApplicationQuit", MemberKind::Method},
    {"Game", "OnDestroy", MemberKind::Method},
    {"GameConfig", "uiDir", MemberKind::WritableStaticProperty},
    {"SplashScene", "startTime", MemberKind::WritableProperty},
    {"SplashScene", "waitTime", MemberKind::WritableProperty},
    {"Helpers", "Instance", MemberKind::ReadOnlyStaticProperty},
    {"Helpers", "defaultTime", MemberKind::ReadOnlyStaticProperty},
    {"Helpers", "GetMD5FromBytes", MemberKind::StaticMethod},
    {"Helpers", "GetMD5", MemberKind::StaticMethod},
    {"Helpers", "Crypto", MemberKind::StaticMethod},
    {"Helpers", "GetMD5FromPath", MemberKind::StaticMethod},
    {"Helpers", "ReadTextFromStreamingAssets", MemberKind::StaticMethod},
    {"Helpers", "CopyFileFromStreamingAssets", MemberKind::StaticMethod},
    {"Helpers", "MoveFile", MemberKind::StaticMethod},
    {"Helpers", "CopyAndReplaceDirectory", MemberKind::StaticMethod},
    {"Helpers", "GetBundleLuaPath", MemberKind::StaticMethod},
    {"Helpers", "GetTimeStamp", MemberKind::StaticMethod},
    {"Helpers", "GetDateTime", MemberKind::StaticMethod},
    {"Helpers", "DateTimeToString", MemberKind::StaticMethod},
    {"Helpers", "StringToDateTime", MemberKind::StaticMethod},
    {"Helpers", "MakeTimeCounter", MemberKind::StaticMethod},
    {"Helpers", "GetStringCnt", MemberKind::StaticMethod},
    {"Helpers", "GetSystemType", MemberKind::StaticMethod},
    {"Helpers", "ColorToHex", MemberKind::StaticMethod},
    {"Helpers", "HexToColor", MemberKind::StaticMethod},
    {"Helpers", "GetJsonData", MemberKind::StaticMethod},
    {"Helpers", "SetJsonData", MemberKind::StaticMethod},
    {"Helpers", "RequestData", MemberKind::StaticMethod},
    {"Helpers", "LoadTexture", MemberKind::StaticMethod},
    {"Helpers", "Vibrate", MemberKind::StaticMethod},
    {"Helpers", "ShakePhone", MemberKind::StaticMethod},
    {"Helpers", "isLiuHaiScreen", MemberKind::StaticMethod},
    {"Helpers", "SetClipboardText", MemberKind::StaticMethod},
    {"Helpers", "GetClipboardText", MemberKind::StaticMethod},
    {"Helpers", "AdjustRenderQueue", MemberKind::StaticMethod},
    {"Helpers", "SetUiModelRenderQueue", MemberKind::StaticMethod},
    {"Helpers", "AutoSetUiModelRenderQueue", MemberKind::StaticMethod},
    {"Helpers", "SetLoadTemplateDepth", MemberKind::StaticMethod},
    {"Helpers", "SetMaterialClip", MemberKind::StaticMethod},
    {"Helpers", "EnableMaterialClip", MemberKind::StaticMethod},
    {"Helpers", "DisableMaterialClip", MemberKind::StaticMethod},
    {"Helpers", "SetRenderSortOrder", MemberKind::StaticMethod},
    {"Helpers", "SetLayer", MemberKind::StaticMethod},
    {"Helpers", "SetStartColor", MemberKind::StaticMethod},
    {"Helpers", "SetListenerEvent", MemberKind::StaticMethod},
    {"Helpers", "SetPreListenerEvent", MemberKind::StaticMethod},
    {"Helpers", "SetPressListenerEvent", MemberKind::StaticMethod},
    {"Helpers", "InvokeWidgetEventListenerOnClick", MemberKind::StaticMethod},
    {"Helpers", "TweenValue", MemberKind::StaticMethod},
    {"Helpers", "TweenValueByEase", MemberKind::StaticMethod},
    {"Helpers", "GetLanguageString", MemberKind::StaticMethod},
    {"Helpers", "IsNull", MemberKind::StaticMethod},
    {"Helpers", "MakeRayCast", MemberKind::StaticMethod},
    {"Helpers", "FindClosestEdge", MemberKind::StaticMethod},
    {"Helpers", "SamplePosition", MemberKind::StaticMethod},
    {"Helpers", "Raycast", MemberKind::StaticMethod},
    {"Helpers", "Constitute", MemberKind::StaticMethod},
    {"Helpers", "CreateNewObj", MemberKind::StaticMethod},
    {"Helpers", "ShowDeadSceneEffect", MemberKind::StaticMethod},
    {"Helpers", "colorCur", MemberKind::ReadOnlyStaticProperty},
    {"Helpers", "SetBtnIsCanClick", MemberKind::Method},
    {"Helpers", "languageFunc", MemberKind::WritableStaticProperty},
    {"Helpers", "mIsCantClick", MemberKind::ReadOnlyProperty},
    {"Helpers", "mTimeTask", MemberKind::ReadOnlyProperty},
    {"Helpers.FinishedTask", "Result", MemberKind::ReadOnlyProperty},
    {"Helpers.FinishedTask", "isDone", MemberKind::ReadOnlyProperty},
    {"Texture2D", "width", MemberKind::ReadOnlyProperty},
    {"Texture2D", "height", MemberKind::ReadOnlyProperty},
};

class ScriptContractTest : public test::ProcessResetTest {};

TEST_F(ScriptContractTest, TheEntryExportsHaveTheirScriptShapes) { test::ExpectScriptContract(kEntryContract); }

// The entry behaviour is the client's start: a script that could reach it could start the client twice
// or rewrite the settings it has already handed on.
TEST_F(ScriptContractTest, WinMainHasNoScriptFace) {
  engine::lua::LuaEnv env;
  RegisterAllExports(env);
  EXPECT_FALSE(engine::lua::FindExportedMember(env, "WinMain", "debugMode").has_value());
}

}  // namespace
