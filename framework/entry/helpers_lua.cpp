// The Lua face of Helpers: one class for the scripts, whatever unit each member comes from.
#include "framework/entry/helpers_lua.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/lua/Lua.h"
#include "engine/lua/RapidJsonModule.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/WidgetPanel.h"
#include "framework/entry/Helpers.h"
#include "framework/net/NewNoticeData.h"
#include "framework/net/WebRequestResponseData.h"

namespace {

// The scripts' JSON node: a table as their "rapidjson" module decodes it, read where it lies on the
// Lua stack during the call, so that a member can be handed to that module's own encoder.
struct ScriptJsonNode {
  lua_State* L = nullptr;
  int index = 0;
};

}  // namespace

namespace engine::lua {

template <>
struct Stack<ScriptJsonNode> {
  static ScriptJsonNode Get(lua_State* L, int index) {
    if (!lua_istable(L, index)) detail::ThrowTypeError(L, index, "table");
    return {L, lua_absindex(L, index)};
  }
  static bool Is(lua_State* L, int index) { return lua_istable(L, index); }
};

}  // namespace engine::lua

namespace {

using engine::lua::LuaEnv;

// Runs in a protected call: the value at 1 as JSON text, written by the module the scripts decoded
// with (it knows its own array marks, so an empty array stays one), or by a fresh one before they
// first required it.
int EncodeAsScriptJson(lua_State* L) {
  lua_getfield(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
  if (lua_getfield(L, -1, "rapidjson") != LUA_TTABLE) {
    lua_pop(L, 1);
    lua_pushcfunction(L, &engine::lua::OpenRapidJson);
    lua_call(L, 0, 1);
  }
  lua_getfield(L, -1, "encode");
  lua_pushvalue(L, 1);
  lua_call(L, 1, 1);
  return 1;
}

// The member's text: a string member's characters, any other member's JSON text, "" when it is missing.
std::string JsonMemberText(ScriptJsonNode node, std::string_view key) {
  lua_State* L = node.L;
  const int top = lua_gettop(L);
  lua_pushlstring(L, key.data(), key.size());
  const int type = lua_rawget(L, node.index);
  std::string text;
  bool failed = false;
  if (type == LUA_TSTRING) {
    std::size_t length = 0;
    const char* characters = lua_tolstring(L, -1, &length);
    text.assign(characters, length);
  } else if (type != LUA_TNIL) {
    lua_pushcfunction(L, &EncodeAsScriptJson);
    lua_rotate(L, -2, 1);
    failed = lua_pcall(L, 1, 1, 0) != LUA_OK;
    if (const char* result = lua_tostring(L, -1)) text = result;
  }
  lua_settop(L, top);
  if (failed) throw engine::lua::LuaError(text.empty() ? std::string("the member cannot be written as JSON") : text);
  return text;
}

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
      .Static("GetClipboardText", &Helpers::GetClipboardText)
      // The announcement record from JSON text, or the text of a member of a JSON node.
      .Static("GetJsonData", [](std::string_view text) { return Helpers::GetJsonData(text); })
      .Static("GetJsonData", &JsonMemberText)
      .Static("SetJsonData", [](const engine::lua::Table& node, std::string_view key,
                                std::string_view value) { node.Set(key, value); })
      .Static("RequestData", &Helpers::RequestData);
}

// The reads of the packaged content.
void ExportPlatformHelpers(LuaEnv& env) {
  // Below the texture base (widgets_lua), so that a file's texture goes wherever a texture does.
  env.Class<engine::Texture2D, engine::Texture>("Texture2D")
      .Property("width", &engine::Texture2D::width)
      .Property("height", &engine::Texture2D::height);
  env.Class<Helpers>("Helpers")
      .Static("ReadTextFromStreamingAssets", &Helpers::ReadTextFromStreamingAssets)
      .Static("CopyFileFromStreamingAssets", &Helpers::CopyFileFromStreamingAssets)
      .Static("LoadTexture", &Helpers::LoadTexture);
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
      .Property("mTimeTask", &H::GetTimeTask)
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
      .Static("GetLanguageString", &H::GetLanguageString)
      // False only for a live engine object: nil, a destroyed object and any other value are "null".
      .Static("IsNull",
              [](const engine::lua::Value& value) {
                return !value.Is<engine::Object*>() || value.As<engine::Object*>() == nullptr;
              })
      // The scripts may hand in a lookup of their own; an empty one is fetched again at the next use.
      .StaticProperty("languageFunc", &H::languageFunc);
}

}  // namespace

void RegisterHelpersLua(LuaEnv& env) {
  ExportCoreHelpers(env);
  ExportPlatformHelpers(env);
  ExportUIHelpers(env);
}
