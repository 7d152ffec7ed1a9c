// The static utilities the scripts and the framework share. This header holds the hashing, file and
// folder, module-map, time, JSON, colour-text, texture and device operations; the UI, rendering,
// click-lock and world-query half joins the same class (its single instance holds the click lock).
// Nearly every operation is exported to the scripts; the framework itself reads packaged text, copies
// a packaged file and scans the Lua module folders through it.
//
// Where the code lives: Helpers.cpp (framework_core) defines everything that needs only the core and
// the engine. The operations that reach the Android bridge or the HTTP helpers
// (ReadTextFromStreamingAssets, CopyFileFromStreamingAssets, LoadTexture, GetJsonData of a text,
// RequestData) are defined in framework/helpers/, whose library links framework_core, framework_net
// and framework_platform: those two folders build on the core, so the core cannot link them back.
//
// Threads: GetMD5FromPath hashes on a thread-pool task and hands the result to the main thread through
// ActionList; the hashing functions and the clipboard may be called from any thread; everything else
// runs on the caller's thread, which is the main thread in practice.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/lua/Function.h"
#include "engine/math/Color.h"
#include "engine/system/DateTime.h"
#include "framework/core/SingleInstance.h"
#include "framework/core/TimeTask.h"

namespace engine {
class GameObject;
class Material;
class Texture2D;
class Tween;
class Widget;
class WidgetPanel;
}  // namespace engine
class NewNoticeData;
class WebRequestResponseData;

class Helpers : public SingleInstance<Helpers> {
 public:
  Helpers() = default;
  // Ends the click lock's timer, whose callback reaches this instance.
  ~Helpers() override;
  Helpers(const Helpers&) = delete;
  Helpers& operator=(const Helpers&) = delete;

  // The action that receives a file's hash.
  using HashAction = std::function<void(const std::string&)>;
  // Called with the destination path of each copied file.
  using PathAction = std::function<void(const std::string&)>;
  // Answers whether the file at a full source path is copied.
  using PathFilter = std::function<bool(const std::string&)>;
  using ResponseAction = std::function<void(const WebRequestResponseData&)>;
  using TimeOutAction = std::function<void()>;

  // What GetMD5FromPath answers at once: a task that has already finished, with the empty text as its
  // result, because the hash itself arrives through the callback.
  class FinishedTask : public engine::AsyncOperation {
   public:
    explicit FinishedTask(std::string result);
    const std::string& Result() const { return m_result; }

   private:
    std::string m_result;
  };

  // 1970-01-01 00:00:00 UTC, the origin of the time stamps.
  static constexpr engine::DateTime defaultTime{1970, 1, 1, 0, 0, 0, 0, engine::DateTimeKind::Utc};

  // Hashing: 32 lower-case hexadecimal digits of the MD5 digest.
  static std::string GetMD5FromBytes(std::span<const std::uint8_t> bytes);
  // Of the text's UTF-8 bytes.
  static std::string GetMD5(std::string_view text);
  // Of the text's UTF-16 little-endian bytes, without key or salt. Bytes that are not UTF-8 count as
  // U+FFFD, one per malformed sequence.
  static std::string Crypto(std::string_view password);
  // Hashes the file on a thread-pool task and queues `getOK` with the hash on ActionList as a plain
  // action of its own, so that every request delivers its own file's hash at the next drain, however
  // many share the callback. A file that cannot be read logs an error with its path and calls nothing;
  // without a callback nothing is hashed.
  static std::shared_ptr<FinishedTask> GetMD5FromPath(std::string path, HashAction getOK);

  // Packaged files: on Android through the installer's files (AndroidTools), elsewhere from the
  // streaming-assets folder. The text is empty when the file is missing; a leading UTF-8 byte-order
  // mark is not part of the text.
  static std::string ReadTextFromStreamingAssets(std::string_view path);
  // Makes the destination's folder, then copies the packaged file over the destination; nothing is
  // copied where no such file is packaged. Off Android the copy is written beside the destination and
  // renamed into place, so a failed copy never leaves half a file.
  static void CopyFileFromStreamingAssets(std::string_view relativePath, std::string_view desPath);

  // Copies (does not move) every file below the source folder into the same place below the
  // destination, overwriting; the source stays. Throws std::invalid_argument, before copying anything,
  // when the destination is the source or lies inside it; file-system errors reach the caller, and
  // files copied before one stay copied.
  static void MoveFile(std::string_view srcPath, std::string_view dstPath);
  // Replaces the destination with a copy of the source tree, keeping only the files `filterFunc`
  // accepts (all files when it is empty) and calling `func`, when given, with each copied file's
  // destination path. Throws std::invalid_argument, before deleting anything, when the source is not
  // a folder or when the destination is the source, inside it, or contains it.
  static void CopyAndReplaceDirectory(std::string_view srcPath, std::string_view dstPath, PathAction func,
                                      PathFilter filterFunc);
  // The same, copying every file whose full path ends with none of the strings in `filter`.
  static void CopyAndReplaceDirectory(std::string_view srcPath, std::string_view dstPath, PathAction func,
                                      const std::vector<std::string>& filter);

  // The Lua module map of a bundle folder: module name → path below `parentPath` ("lua/child/ui/Main"),
  // from the folders lua/child, lua/config and lua/parent in that order. Files without an extension are
  // modules; a name already mapped keeps its first path, so a module in "child" hides one in "parent".
  // Each folder is walked in a fixed order (a folder's files by name, then its sub-folders by name), and
  // a name met twice within one folder is logged as a warning naming both paths. `suffix` is not read.
  static std::map<std::string, std::string> GetBundleLuaPath(std::string_view parentPath, std::string_view suffix);

  // Time since defaultTime in whole seconds (`bflag`) or milliseconds, rounded half to even.
  static std::int64_t GetTimeStamp(bool bflag);
  // defaultTime plus `time` milliseconds, in UTC. Throws std::out_of_range past the calendar's ends.
  static engine::DateTime GetDateTime(std::int64_t time);
  // The date-time's text form, "M/d/yyyy h:mm:ss tt".
  static std::string DateTimeToString(const engine::DateTime& time);
  // Reads that form; throws engine::DateTimeFormatError for anything else.
  static engine::DateTime StringToDateTime(std::string_view text);
  // A stopwatch on game time, with the end time when `endtime` > 0.
  static TimeCounter MakeTimeCounter(float endtime);
  // The text's length in UTF-16 code units.
  static int GetStringCnt(std::string_view text);
  static int GetSystemType();

  // "RRGGBBAA", upper-case: each channel × 255, clamped to 0..255 and rounded half to even.
  static std::string ColorToHex(const engine::Color& color);
  // The first eight characters as four hexadecimal bytes, each divided by 255. Throws
  // std::invalid_argument for shorter text or characters that are not hexadecimal digits.
  static engine::Color HexToColor(std::string_view hex);

  // The announcement record read from JSON text; throws std::runtime_error for text that is not one.
  static NewNoticeData GetJsonData(std::string_view text);
  // Sets the member `key` of `node` to the JSON string `value`; a null node becomes an object.
  static void SetJsonData(nlohmann::json& node, std::string_view key, std::string_view value);
  // The member's text: a string member gives its characters, any other member its compact JSON text,
  // and a missing member (or a node that is not an object) the empty text.
  static std::string GetJsonData(const nlohmann::json& node, std::string_view key);

  // Starts one HTTP GET of `url` on CoroutineHelper: OnGetListOk on success, OnGetListFail on an HTTP
  // error status, OnGetListErr on any other error, OnGetListTimeout (after OnGetListErr) on a time-out.
  static void RequestData(std::string url, ResponseAction OnGetListOk, ResponseAction OnGetListErr,
                          ResponseAction OnGetListFail, TimeOutAction OnGetListTimeout);

  // The packaged image `objname` (a path below the streaming-assets folder without its extension):
  // ".jpg" then ".png" on Android, ".png" then ".jpg" elsewhere. Null, with error lines, when neither
  // exists or the bytes are not an image.
  static std::shared_ptr<engine::Texture2D> LoadTexture(std::string_view objname);

  // Device.
  static void Vibrate();
  // A continuous haptic effect of that intensity and duration with sharpness 0.5, or the light-impact
  // pattern on devices without continuous haptics.
  static void ShakePhone(float continuousIntensity, float continuousDuration);
  // 1 when the screen's longer side is at least 1.98 times its shorter side (a tall notched screen).
  static int isLiuHaiScreen();
  static void SetClipboardText(std::string text);
  static std::string GetClipboardText();

  // ---- UI: render queues of models under widgets, depths, layers, listener hooks, the click lock,
  // value tweens and language strings (defined in framework/ui/HelpersUI.cpp). Main thread only.

  // The script's language lookup: key → text, or none.
  using LanguageDelegate = engine::lua::Function<std::optional<std::string>(int)>;
  // Script functions: a removal finds the handler by the function it was added with.
  using ClickAction = engine::lua::Function<void(engine::GameObject*)>;
  using PressAction = engine::lua::Function<void(engine::GameObject*, bool)>;
  using FloatAction = std::function<void(float)>;
  using CompleteAction = std::function<void()>;

  // How long an accepted click locks every listener, in real seconds.
  static constexpr double kClickLockSeconds = 0.2;

  // Renumbers the distinct materials under `obj` (inactive renderers included) from `renderQueue` + 1
  // upwards in the order of their current queues. `shared` true works on the renderers' own
  // instances, false on the shared materials (which changes every other user of them too).
  static void AdjustRenderQueue(engine::GameObject* obj, int renderQueue, bool shared);
  // Just above `bg`'s draw call, or, when it has none yet, at its next drawing (asked once per widget
  // and model); without a widget above the nearest panel's starting queue.
  static void SetUiModelRenderQueue(engine::GameObject* go, engine::Widget* bg, bool shared);
  // The nearest panel first, the nearest widget only without one; neither: nothing.
  static void AutoSetUiModelRenderQueue(engine::GameObject* go, bool shared);
  // Shifts every panel under the object (inactive ones included) so that the lowest sits at `depth`.
  static void SetLoadTemplateDepth(engine::GameObject* uiObject, int depth);
  // A soft-clipping panel's world rectangle into "_ClipArgs" (centre x, y, half width, height) and
  // "_NeedClip" 1; other clipping leaves the material alone.
  static void SetMaterialClip(engine::WidgetPanel* panel, engine::Material* material);
  static void EnableMaterialClip(engine::Material* material);
  static void DisableMaterialClip(engine::Material* material);
  // Every active mesh renderer under the object gets the sorting order.
  static void SetRenderSortOrder(engine::GameObject* obj, int sortOrder);
  // With `isIncludeChild`, every object below too, inactive ones included.
  static void SetLayer(engine::GameObject* go, int layer, bool isIncludeChild);

  // The listener on `go` (added when missing): adds or removes the action.
  static void SetListenerEvent(engine::GameObject* go, ClickAction action, bool add);
  static void SetPreListenerEvent(engine::GameObject* go, ClickAction action, bool add);
  static void SetPressListenerEvent(engine::GameObject* go, PressAction action, bool add);
  // The listener's own click handling, as a real click runs it: hooks, handlers and the lock.
  static void InvokeWidgetEventListenerOnClick(engine::GameObject* go);

  // Locks every listener click for kClickLockSeconds of real time from now; while a lock holds, it
  // stays as it is.
  void SetBtnIsCanClick();
  // Whether clicks are refused now; the listeners' gate. Time-scale independent.
  bool IsClickLocked();

  // TweenValueByEase with out-quad and no completion.
  static engine::Tween* TweenValue(float startValue, float endValue, float duration, FloatAction callback);
  // A float tween from start to end whose every step hands the value to `callback`; the tween is
  // answered so that the caller can stop it. Null (logged) without a callback.
  static engine::Tween* TweenValueByEase(float startValue, float endValue, float duration, FloatAction callback,
                                         int ease, CompleteAction onComplete);

  // "LanguageTool".Get(key), fetched on first use. Throws engine::lua::LuaError without that function.
  static std::optional<std::string> GetLanguageString(int languageKey);

  static inline LanguageDelegate languageFunc;

  // The click lock: set while clicks are refused. m_lockedAt is the real time of the accepted click,
  // which decides; the timer only clears the flag for readers that look at it between clicks.
  bool mIsCantClick = false;
  std::shared_ptr<TimeTask> mTimeTask;

 private:
  double m_lockedAt = 0.0;
};
