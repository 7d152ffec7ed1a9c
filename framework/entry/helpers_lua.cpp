// The Lua face of Helpers: one class for the scripts, whatever unit each member comes from.
#include "framework/entry/helpers_lua.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/lua/Lua.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/WidgetPanel.h"
#include "framework/entry/Helpers.h"

namespace {

using engine::lua::LuaEnv;

// An empty script function stays an empty action, so that the tween refuses it as missing.
ValueTweens::FloatAction ScriptFloat(engine::lua::Function<void(float)> callback) {
  if (!callback) return {};
  return [callback = std::move(callback)](float value) { callback(value); };
}

// The hashing, folder, time and text members and the small device ones.
void ExportCoreHelpers(LuaEnv& env) {
  env.Class<Helpers::FinishedTask, engine::AsyncOperation>("Helpers.FinishedTask")
      .Property("Result", &Helpers::FinishedTask::Result);
  env.Class<Helpers>("Helpers")
      .StaticProperty("defaultTime", &Helpers::defaultTime)
      // Lua strings carry any bytes, so the byte array comes as one string.
      .Static("GetMD5FromBytes",
              [](std::string_view bytes) {
                return Helpers::GetMD5FromBytes(
                    std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
              })
      .Static("GetMD5", &Helpers::GetMD5)
      .Static("Crypto", &Helpers::Crypto)
      .Static("GetMD5FromPath", &Helpers::GetMD5FromPath)
      .Static("MoveFile", &Helpers::MoveFile)
      .Static("CopyAndReplaceDirectory",
              [](std::string_view src, std::string_view dst, Helpers::PathAction func, Helpers::PathFilter filter) {
                Helpers::CopyAndReplaceDirectory(src, dst, std::move(func), std::move(filter));
              })
      .Static("CopyAndReplaceDirectory",
              [](std::string_view src, std::string_view dst, Helpers::PathAction func,
                 const std::vector<std::string>& filter) {
                Helpers::CopyAndReplaceDirectory(src, dst, std::move(func), filter);
              })
      .Static("GetBundleLuaPath", &Helpers::GetBundleLuaPath)
      .Static("GetTimeStamp", &Helpers::GetTimeStamp)
      .Static("GetDateTime", &Helpers::GetDateTime)
      .Static("DateTimeToString", &Helpers::DateTimeToString)
      .Static("StringToDateTime", &Helpers::StringToDateTime)
      .Static("MakeTimeCounter", &Helpers::MakeTimeCounter)
      .Static("GetStringCnt", &Helpers::GetStringCnt)
      .Static("GetSystemType", &Helpers::GetSystemType)
      .Static("ColorToHex", &Helpers::ColorToHex)
      .Static("HexToColor", &Helpers::HexToColor)
      .Static("Vibrate", &Helpers::Vibrate)
      .Static("ShakePhone", &Helpers::ShakePhone)
      .Static("isLiuHaiScreen", &Helpers::isLiuHaiScreen)
      .Static("SetClipboardText", &Helpers::SetClipboardText)
      .Static("GetClipboardText", &Helpers::GetClipboardText);
}

// The reads of the packaged content.
void ExportPlatformHelpers(LuaEnv& env) {
  env.Class<Helpers>("Helpers")
      .Static("ReadTextFromStreamingAssets", &Helpers::ReadTextFromStreamingAssets)
      .Static("CopyFileFromStreamingAssets", &Helpers::CopyFileFromStreamingAssets);
}

// The UI members, and the instance that stands for the click lock.
void ExportUIHelpers(LuaEnv& env) {
  using H = Helpers;
  env.Class<Helpers>("Helpers")
      .Singleton(&H::Instance)
      .Static("AdjustRenderQueue", &H::AdjustRenderQueue)
      .Static("SetUiModelRenderQueue", &H::SetUiModelRenderQueue)
      .Static("AutoSetUiModelRenderQueue", &H::AutoSetUiModelRenderQueue)
      .Static("SetLoadTemplateDepth", &H::SetLoadTemplateDepth)
      .Static("SetMaterialClip", &H::SetMaterialClip)
      .Static("EnableMaterialClip", &H::EnableMaterialClip)
      .Static("DisableMaterialClip", &H::DisableMaterialClip)
      .Static("SetRenderSortOrder", &H::SetRenderSortOrder)
      .Static("SetLayer", &H::SetLayer)
      .Static("SetListenerEvent", &H::SetListenerEvent)
      .Static("SetPreListenerEvent", &H::SetPreListenerEvent)
      .Static("SetPressListenerEvent", &H::SetPressListenerEvent)
      .Static("InvokeWidgetEventListenerOnClick", &H::InvokeWidgetEventListenerOnClick)
      .Property("mIsCantClick", [](H& self) { return self.IsClickLocked(); })
      .Method("SetBtnIsCanClick", &H::SetBtnIsCanClick)
      .Static("TweenValue",
              [](float startValue, float endValue, float duration, engine::lua::Function<void(float)> callback) {
                return H::TweenValue(startValue, endValue, duration, ScriptFloat(std::move(callback)));
              })
      .Static("TweenValueByEase",
              [](float startValue, float endValue, float duration, engine::lua::Function<void(float)> callback,
                 int ease, engine::lua::Function<void()> onComplete) {
                H::CompleteAction complete;
                if (onComplete) complete = [onComplete] { onComplete(); };
                return H::TweenValueByEase(startValue, endValue, duration, ScriptFloat(std::move(callback)), ease,
                                           std::move(complete));
              })
      .Static("GetLanguageString", &H::GetLanguageString);
}

}  // namespace

void RegisterHelpersLua(LuaEnv& env) {
  ExportCoreHelpers(env);
  ExportPlatformHelpers(env);
  ExportUIHelpers(env);
}
