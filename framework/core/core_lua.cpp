/*
 * Publishes the core framework types to the Lua scripts. RegisterCoreLua runs one Export function
 * per group, and each describes its C++ types to the LuaEnv under the names the scripts use. Those
 * quoted names are the contract with the scripts: a C++ member can be renamed freely as long as
 * its string stays the same. Small lambdas stand in where a C++ signature does not suit a script
 * call, for optional trailing arguments, atomics and posted script functions. ScriptArgAction and
 * its Stack specialization carry a script function together with its address, so that the action
 * queue can recognise a repeated post.
 */
#include "framework/core/core_lua.h"

#include <any>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/Texture2D.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/lua/Lua.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/system/DateTime.h"
#include "framework/core/ActionList.h"
#include "framework/core/ApplicationSettings.h"
#include "framework/core/CoroutineHelper.h"
#include "framework/core/DebugHelper.h"
#include "framework/core/DebugManager.h"
#include "framework/core/DebugSaveFileManager.h"
#include "framework/core/DebugTools.h"
#include "framework/core/DebugTypeEnum.h"
#include "framework/core/Delay.h"
#include "framework/core/ICompression.h"
#include "framework/core/Identity.h"
#include "framework/core/LayerDefault.h"
#include "framework/core/ParticleExporterPro.h"
#include "framework/core/PathCreater.h"
#include "framework/core/TimeTask.h"
#include "framework/core/TransformExtension.h"

namespace {

// A script function handed to the pair form of ActionList::Add, with what makes two posts of it one
// pending action: the function itself, the way two C++ posts are one when they name the same object.
// The pending call holds the function, so no other Lua object can take its address while it waits.
struct ScriptArgAction {
  // Called later with the argument that was posted beside it; empty when the script passed nil.
  engine::lua::Function<void(engine::lua::Value)> function;
  // Used purely as a key for comparison and never dereferenced here; null goes with an empty
  // function.
  const void* identity = nullptr;
};

}  // namespace

namespace engine::lua {

// Teaches the binding layer to read a ScriptArgAction from the Lua stack. It has to be declared
// before the ActionList binding below uses the type as a parameter, since a specialization must
// come before the first use that would instantiate the template.
template <>
struct Stack<ScriptArgAction> {
  // Nil is an absent action, which the queue ignores.
  static ScriptArgAction Get(lua_State* L, int index) {
    // A missing argument is treated like an explicit nil, and both give an empty function with a
    // null identity.
    if (lua_isnoneornil(L, index)) return {};
    if (!detail::IsCallable(L, index)) detail::ThrowTypeError(L, index, "function");
    // The address belongs to the function object, not to its source text: posting the same
    // variable twice gives equal identities, while two separate closures with the same body give
    // different ones.
    return {Function<void(Value)>::At(L, index), lua_topointer(L, index)};
  }
  // Accepts exactly the values that Get converts without throwing; the two conditions must change
  // together.
  static bool Is(lua_State* L, int index) { return lua_isnoneornil(L, index) || detail::IsCallable(L, index); }
};

}  // namespace engine::lua

namespace {

using engine::lua::LuaEnv;

// Lua names are case-sensitive, so DebugMode and debugMode are two separate entries. The first
// goes through the getter and setter, the second is bound straight to the member of that name, so
// a script that writes it does not pass through SetDebugMode.
void ExportSettings(LuaEnv& env) {
  using S = ApplicationSettings;
  env.Class<ApplicationSettings>("ApplicationSettings")
      .Constructor<>()
      .StaticProperty("DebugMode", &S::GetDebugMode, &S::SetDebugMode)
      .StaticProperty("CheckUpdate", &S::GetCheckUpdate, &S::SetCheckUpdate)
      .StaticProperty("ChannelType", &S::GetChannelType, &S::SetChannelType)
      .StaticProperty("AssetChannelType", &S::GetAssetChannelType, &S::SetAssetChannelType)
      .StaticProperty("Version", &S::GetVersion, &S::SetVersion)
      .StaticProperty("ConnectOuterNet", &S::GetConnectOuterNet, &S::SetConnectOuterNet)
      .StaticProperty("debugMode", &S::debugMode)
      .StaticProperty("showLuaLog", &S::showLuaLog)
      .StaticProperty("showLuaWarning", &S::showLuaWarning)
      .StaticProperty("showLuaError", &S::showLuaError)
      .StaticProperty("webPath", &S::webPath)
      .StaticProperty("gameFps", &S::gameFps)
      .StaticProperty("uiFps", &S::uiFps)
      .StaticProperty("lgListDomain", &S::lgListDomain)
      .StaticProperty("compression", &S::compression);
}

// An atomic switch as a read-write static property.
template <class B>
void AtomicSwitch(B& cls, std::string_view name, std::atomic<bool>* flag) {
  // A std::atomic cannot be copied out like a plain bool, so reads and writes go through load and
  // store. The lambdas keep the bare pointer, so the flag must live as long as the Lua class does;
  // the callers here pass static members.
  cls.StaticProperty(
      name, [flag] { return flag->load(); }, [flag](bool value) { flag->store(value); });
}

void ExportDebug(LuaEnv& env) {
  using GameCommon::DebugTools::DebugHelper;
  using GameCommon::DebugTools::DebugTypeEnum;
  auto types = env.Enum<DebugTypeEnum>("GameCommon.DebugTools.DebugTypeEnum");
  // Both ends are included, and the loop relies on the enumerators being contiguous: a gap would
  // register a value that has no enumerator. A type added between Start and End reaches the
  // scripts without a change here, with the name DebugTypeName gives it.
  for (int i = static_cast<int>(DebugTypeEnum::Start); i <= static_cast<int>(DebugTypeEnum::End); ++i) {
    const auto type = static_cast<DebugTypeEnum>(i);
    types.Value(GameCommon::DebugTools::DebugTypeName(type), type);
  }
  auto helper = env.Class<DebugHelper>("GameCommon.DebugTools.DebugHelper");
  // The assertion flag is optional for scripts in all three log calls, and an absent one counts as
  // false.
  helper.Constructor<>()
      .Static("Log", [](DebugTypeEnum type, std::string_view str,
                        std::optional<bool> assertion) { DebugHelper::Log(type, str, assertion.value_or(false)); })
      .Static("LogWarning",
              [](DebugTypeEnum type, std::string_view str, std::optional<bool> assertion) {
                DebugHelper::LogWarning(type, str, assertion.value_or(false));
              })
      .Static("LogError", [](DebugTypeEnum type, std::string_view str, std::optional<bool> assertion) {
        DebugHelper::LogError(type, str, assertion.value_or(false));
      });
  // These four bind the addresses of DebugHelper's own switches, so a change made by a script is
  // seen by the C++ code at once, and the other way round.
  AtomicSwitch(helper, "m_debug", &DebugHelper::m_debug);
  AtomicSwitch(helper, "m_debugWarn", &DebugHelper::m_debugWarn);
  AtomicSwitch(helper, "m_debugError", &DebugHelper::m_debugError);
  AtomicSwitch(helper, "m_showInWindow", &DebugHelper::m_showInWindow);

  using GameCommon::DebugTools::DebugSaveFileManager;
  // No constructor is registered here, so scripts get the object through its Instance accessor.
  env.Class<DebugSaveFileManager, engine::Behaviour>("GameCommon.DebugTools.DebugSaveFileManager")
      .Singleton(&DebugSaveFileManager::Instance)
      .StaticProperty("LOG_MAX_SIZE", &DebugSaveFileManager::LOG_MAX_SIZE)
      .Method("AddLog", &DebugSaveFileManager::AddLog)
      .Method("Stop", &DebugSaveFileManager::Stop)
      .Method("Save", &DebugSaveFileManager::Save);
}

// Registers the timer task, its manager and the stopwatch. The constructors and the AddTask forms
// below follow the same order, and a new form has to be placed by the same rule in both lists.
void ExportTimers(LuaEnv& env) {
  using Fun = TimeTask::TimeTaskFun;
  using Over = TimeTask::OverFun;
  using Task = std::shared_ptr<TimeTask>;
  // The forms go from the most arguments to the fewest: the first form whose parameters fit is
  // taken, and the argument a task hands back fits any parameter. A task the scripts make is shared
  // with them, as one the manager makes is.
  env.Class<TimeTask>("TimeTask")
      .Constructor(
          [](Fun fun, float time, float updateTime, Over over, std::any o, std::optional<bool> runInBackground) {
            // A task built this way joins no list: it advances when the script calls its Update.
            // One made through TimeTaskManager's AddTask is stepped by the manager instead.
            return std::make_shared<TimeTask>(std::move(fun), time, updateTime, std::move(over), std::move(o),
                                              runInBackground.value_or(true));
          })
      .Constructor([](Fun fun, float time, float updateTime, std::any o, std::optional<bool> runInBackground) -> Task {
        // Order matters for a call such as (f, 10, 2, true). Here it means a total of 10, an
        // interval of 2 and the argument true. Were the shorter form tried first, the same call
        // would fit it as an interval of 10, the argument 2 and runInBackground true.
        return std::make_shared<TimeTask>(std::move(fun), time, updateTime, std::move(o),
                                          runInBackground.value_or(true));
      })
      .Constructor([](Fun fun, float time, std::any o, std::optional<bool> runInBackground) -> Task {
        // The single time is both total and interval, so (f, 3, x) calls f once, after 3 seconds,
        // and the task is then finished.
        return std::make_shared<TimeTask>(std::move(fun), time, std::move(o), runInBackground.value_or(true));
      })
      .Method("Update", &TimeTask::Update)
      .Method("GetToGetherPer", &TimeTask::GetToGetherPer)
      .Method("GetPassTime", &TimeTask::GetPassTime)
      .Method("GetRemainingTime", &TimeTask::GetRemainingTime)
      .Property("m_fun", &TimeTask::GetFun, &TimeTask::SetFun)
      .Property("RunInBackground", &TimeTask::GetRunInBackground, &TimeTask::SetRunInBackground)
      .Property("Name", &TimeTask::GetName, &TimeTask::SetName)
      .Method("ChangeTargetTime", &TimeTask::ChangeTargetTime)
      .Method("NoUse", &TimeTask::NoUse)
      .Method("Stop", &TimeTask::Stop)
      .Method("Work", &TimeTask::Work)
      .Method("IsStop", &TimeTask::IsStop);

  // Stop and Start set the manager's own flag and so concern all its tasks, whereas Stop and Work
  // on a TimeTask set the flag of that one task. AddTask returns the shared handle that RemoveTask
  // expects, so a script that wants to cancel a task has to keep it.
  env.Class<TimeTaskManager>("TimeTaskManager")
      .Singleton(&TimeTaskManager::Instance)
      .Method("AddTask",
              [](TimeTaskManager& self, Fun fun, float time, float updateTime, Over over, std::any o,
                 std::optional<bool> runInBackground) {
                return self.AddTask(std::move(fun), time, updateTime, std::move(over), std::move(o),
                                    runInBackground.value_or(true));
              })
      .Method("AddTask",
              [](TimeTaskManager& self, Fun fun, float time, float updateTime, std::any o,
                 std::optional<bool> runInBackground) {
                // Five arguments could also suit the form with a finish action, but a std::any
                // does not convert to an OverFun, so C++ picks the interval form.
                return self.AddTask(std::move(fun), time, updateTime, std::move(o), runInBackground.value_or(true));
              })
      .Method("AddTask",
              [](TimeTaskManager& self, Fun fun, float time, std::any o, std::optional<bool> runInBackground) {
                // Both this form and the interval form accept four arguments. A std::any does not
                // convert to float, so the call can only mean the short one.
                return self.AddTask(std::move(fun), time, std::move(o), runInBackground.value_or(true));
              })
      .Method("RemoveTask", &TimeTaskManager::RemoveTask)
      .Method("Update", &TimeTaskManager::Update)
      .Method("Release", &TimeTaskManager::Release)
      .Method("Stop", &TimeTaskManager::Stop)
      .Method("Start", &TimeTaskManager::Start);

  // GetEndTime returns the time left, not a moment: with an end time of 5 it gives 3 after 2
  // seconds and -2 after 7. Without an end time it is simply the passed time negated.
  env.Class<TimeCounter>("TimeCounter")
      .Constructor<>()
      .Constructor<float>()
      .Method("GetPassTime", &TimeCounter::GetPassTime)
      .Method("GetEndTime", &TimeCounter::GetEndTime)
      .Method("AddStartTime", &TimeCounter::AddStartTime)
      .Method("ResetCounter", &TimeCounter::ResetCounter);
}

void ExportActionsAndDelays(LuaEnv& env) {
  // Add has two forms: an action alone, or an action with one argument that is kept until the
  // action runs.
  env.Class<ActionList>("ActionList")
      .Singleton(&ActionList::Instance)
      .Method("Add", [](ActionList& self, ActionList::Action action) { self.Add(std::move(action)); })
      .Method("Add",
              [](ActionList& self, ScriptArgAction action, engine::lua::Value argument) {
                // The lambda below is never empty itself, so without this return a nil action
                // would be queued as a real one under the null key and would call an empty
                // function when its turn came.
                if (!action.function) return;
                // Each post wraps the function in a new lambda, and lambdas cannot be compared, so
                // the key built from the function's address is what marks two posts as the same
                // action. The arguments may be evaluated in any order; that does no harm, because
                // the key reads identity while the lambda moves function, and the two are separate
                // members.
                self.Add<engine::lua::Value>(
                    ActionKey(action.identity),
                    [function = std::move(action.function)](engine::lua::Value value) { function(std::move(value)); },
                    std::move(argument));
              })
      .Method("Update", &ActionList::Update)
      .Method("SetLoginServer", &ActionList::SetLoginServer)
      .Method("ExeLoginServer", &ActionList::ExeLoginServer)
      .Method("SetGameServer", &ActionList::SetGameServer)
      .Method("ExeGameServer", &ActionList::ExeGameServer);

  // The delayList property and the GetDelayList function call the same getter, so scripts may use
  // either spelling.
  env.Class<Delay, engine::Behaviour>("Delay")
      .Property("delayTime", &Delay::delayTime)
      .Property("isEnable", &Delay::isEnable)
      .Property("canceled", &Delay::canceled)
      .StaticProperty("delayList", &Delay::GetDelayList)
      .Static("GetDelayList", &Delay::GetDelayList)
      .Static("CancelAllDelay", &Delay::CancelAllDelay)
      .Static("RestartAllDelay", &Delay::RestartAllDelay)
      .Method("CancelDelay", &Delay::CancelDelay)
      .Method("RestartDelay", &Delay::RestartDelay)
      .Method("ResetTime", &Delay::ResetTime)
      .Method("DelayFunc", &Delay::DelayFunc);
  // Unlike Delay above, this type gets no RestartAllDelay, RestartDelay or ResetTime, so a script
  // that handles both kinds cannot count on them.
  env.Class<DelayHide, engine::Behaviour>("DelayHide")
      .Property("delayTime", &DelayHide::delayTime)
      .Property("isEnable", &DelayHide::isEnable)
      .Property("canceled", &DelayHide::canceled)
      .StaticProperty("delayList", &DelayHide::GetDelayList)
      .Static("GetDelayList", &DelayHide::GetDelayList)
      .Static("CancelAllDelay", &DelayHide::CancelAllDelay)
      .Method("CancelDelay", &DelayHide::CancelDelay)
      .Method("DelayFunc", &DelayHide::DelayFunc);

  // Update is already called once per frame by the game loop. Each call adds deltaTime times speed
  // to the running turns, so a script that calls it as well speeds them up: at speed 1 and a 0.02
  // s frame, a turn gains 0.04 instead of 0.02.
  env.Class<TransformExtension>("TransformExtension")
      .Static("SlerpLookAt", &TransformExtension::SlerpLookAt)
      .Static("StopSlerpLookAt", &TransformExtension::StopSlerpLookAt)
      .Static("CheckTransform", &TransformExtension::CheckTransform)
      .Static("Update", &TransformExtension::Update);
  // The same turns as operations of the transform itself: `transform:SlerpLookAt(point, speed)`.
  env.Class<engine::Transform, engine::Component>("Transform")
      .Method("SlerpLookAt", [](engine::Transform& self, engine::Vector3 point,
                                int speed) { TransformExtension::SlerpLookAt(&self, point, speed); })
      .Method("StopSlerpLookAt", [](engine::Transform& self) { TransformExtension::StopSlerpLookAt(&self); })
      .Method("CheckTransform", [](engine::Transform& self) { TransformExtension::CheckTransform(&self); });

  // Adds just the Instance accessor, with no operations of the type's own.
  env.Class<CoroutineHelper, engine::Behaviour>("CoroutineHelper").Singleton(&CoroutineHelper::Instance);
}

// Registers types that need no adapting lambdas. The layer values are handed over as constants,
// while identity is a property backed by a getter, because its value changes with each read; a
// script that needs an id twice has to store it.
void ExportSmallPieces(LuaEnv& env) {
  // Each read of `identity` hands out the next id.
  env.Class<Identity>("Identity").Constructor<>().StaticProperty("identity", &Identity::GetIdentity);

  env.Class<LayerDefault>("LayerDefault")
      .Constructor<>()
      .Constant("UILayer", LayerDefault::UILayer)
      .Constant("CharacterLayer", LayerDefault::CharacterLayer)
      .Constant("TerrainLayer", LayerDefault::TerrainLayer)
      .Constant("UI2Layer", LayerDefault::UI2Layer)
      .Constant("UIModel", LayerDefault::UIModel)
      .Constant("UILayerID", LayerDefault::UILayerID)
      .Constant("SkillLayerID", LayerDefault::SkillLayerID)
      .Constant("CharacterLayerID", LayerDefault::CharacterLayerID)
      .Constant("TerrainLayerID", LayerDefault::TerrainLayerID)
      .Constant("GuideLayerID", LayerDefault::GuideLayerID)
      .Constant("ControlKeyLayerID", LayerDefault::ControlKeyLayerID);

  env.Class<GameCommon::PathCreater>("GameCommon.PathCreater")
      .Static("GetDirs", &GameCommon::PathCreater::GetDirs)
      .Static("GetFiles", &GameCommon::PathCreater::GetFiles)
      .Static("RemovePathBySuffix", &GameCommon::PathCreater::RemovePathBySuffix)
      .Static("ReplacePaths", &GameCommon::PathCreater::ReplacePaths)
      .Static("CreatePathHaveFileName", &GameCommon::PathCreater::CreatePathHaveFileName);
}

// Registers the on-screen and capture tools. Their fields are bound by member pointer, so a
// script's write lands in the object directly, without a check on the way.
void ExportDebugTools(LuaEnv& env) {
  env.Class<Fps, engine::Behaviour>("Fps")
      .Property("updateInterval", &Fps::updateInterval)
      .Property("lastInterval", &Fps::lastInterval)
      .Property("frames", &Fps::frames)
      .Property("fps", &Fps::fps);
  // This type and the next are registered without members: scripts can name them but get none of
  // their own operations from here.
  env.Class<Screenshot, engine::Behaviour>("Screenshot");
  env.Class<DebugScript, engine::Behaviour>("DebugScript");

  using GameCommon::GUIWindowBase;
  env.Class<GUIWindowBase>("GameCommon.GUIWindowBase")
      .Constructor<>()
      .Property("m_rect", &GUIWindowBase::m_rect)
      .Property("m_id", &GUIWindowBase::m_id)
      .Property("m_isShow", &GUIWindowBase::m_isShow)
      .Property("m_isStatic", &GUIWindowBase::m_isStatic)
      .Property("m_title", &GUIWindowBase::m_title)
      .Method("DrawOnGUI", &GUIWindowBase::DrawOnGUI)
      .Method("Draw", &GUIWindowBase::Draw)
      .Method("DrawWindow", &GUIWindowBase::DrawWindow);
  using GameCommon::DebugTools::DebugWindows;
  // Names GUIWindowBase, registered just above, as its base. DrawWindow is bound again with the
  // derived class's member, so this type has an entry of its own beside the inherited one.
  env.Class<DebugWindows, GUIWindowBase>("GameCommon.DebugTools.DebugWindows")
      .Constructor<engine::Rect>()
      .Property("m_pos", &DebugWindows::m_pos)
      .Property("m_e", &DebugWindows::m_e)
      .Method("DrawWindow", &DebugWindows::DrawWindow)
      .Method("DrawControl", &DebugWindows::DrawControl);

  using P = ParticleExporterPro;
  // The names for these two enums come from tables kept with the class, so a new enumerator
  // reaches the scripts once it is in its table. Both enums are nested types, hence the dotted
  // script names.
  env.Enum<P::CompareColor>("ParticleExporterPro.CompareColor").Values(P::CompareColorNames());
  env.Enum<P::GetType>("ParticleExporterPro.GetType").Values(P::GetTypeNames());
  env.Class<P, engine::Behaviour>("ParticleExporterPro")
      .Property("cc", &P::cc)
      .Property("gt", &P::gt)
      .Property("animationName", &P::animationName)
      .Property("folder", &P::folder)
      .Property("frameRate", &P::frameRate)
      .Property("framesToCapture", &P::framesToCapture)
      .Property("cameraPso", &P::cameraPso)
      .Property("whiteCam", &P::whiteCam)
      .Property("blackCam", &P::blackCam)
      .Property("cameraSize", &P::cameraSize)
      .Property("useRenderTexture", &P::useRenderTexture)
      .Property("videoframe", &P::videoframe)
      .Property("originaltimescaleTime", &P::originaltimescaleTime)
      .Property("realFolder", &P::realFolder)
      .Property("done", &P::done)
      .Property("readyToCapture", &P::readyToCapture)
      .Method("GetTex2D", &P::GetTex2D);
}

}  // namespace

// Has to run before any script that uses these types. The Export functions are local to this file,
// so a new group stays unknown to Lua until it is called here. No group takes a result from
// another.
void RegisterCoreLua(LuaEnv& env) {
  ExportSettings(env);
  ExportDebug(env);
  ExportTimers(env);
  ExportActionsAndDelays(env);
  ExportSmallPieces(env);
  ExportDebugTools(env);
}
