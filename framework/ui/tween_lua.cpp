/*
 * Publishes tween types to Lua by name. RegisterTweenLua walks LuaCustomExport's list, looks each
 * name up in a table of exporters and runs the one it finds, so the list decides what is exported
 * and in which order. An exporter may register several classes at once; the other names it covers
 * have empty entries in the table. The bindings are mostly thin lambdas that fill in optional
 * arguments and turn Lua functions into std::function handlers, for which Action is the common
 * path.
 */
#include "framework/ui/tween_lua.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/content/Assets.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/lua/Lua.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/TweenTypes.h"
#include "framework/scripting/LuaCustomExport.h"

namespace {

using engine::Sequence;
using engine::Tween;
using engine::TweenManager;
using engine::lua::Function;
using engine::lua::LuaEnv;

// Types only: the scripts name them, nothing is made of them.
struct Tweener {};
struct TweenParams {};
struct SequenceElement {};
struct Vector3Tweener {};
struct TweenCallback {};
// This tag and the next carry static functions, which ExportExtensions adds; the scripts pass the
// tween as the first argument.
struct TweenExtensions {};
struct TweenSettingsExtensions {};

// A missing Lua function becomes an empty std::function, which the tween can recognise as no
// handler. Wrapping it regardless would give a handler that looks set and fails when it fires. The
// lambda keeps its own copy of the function, since it runs long after the binding call has
// returned.
std::function<void()> Action(const Function<void()>& callback) {
  if (!callback) return nullptr;
  return [callback] { callback(); };
}

// Gives the loop type its default, Restart, when a script passes only the count. Used both as
// Tween's method and as the static of TweenSettingsExtensions, so the two agree.
Tween& SetLoops(Tween& tween, int loops, std::optional<engine::LoopType> type) {
  return tween.SetLoops(loops, type.value_or(engine::LoopType::Restart));
}

// The lambdas spell out `-> Tween&` because a deduced return type would drop the reference and
// answer a copy; the scripts chain calls on the same tween. SetEase takes an ease object here,
// while the static SetEase of TweenSettingsExtensions takes an ease number.
void ExportTweenMembers(LuaEnv& env) {
  env.Class<Tween, engine::Object>("Tween")
      .Method("SetLoops", &SetLoops)
      .Method("SetTarget", [](Tween& self, engine::Object* target) -> Tween& { return self.SetTarget(target); })
      .Method("SetEase", [](Tween& self, const engine::EaseFunction& ease) -> Tween& { return self.SetEase(ease); })
      .Method("OnUpdate",
              [](Tween& self, Function<void()> callback) -> Tween& { return self.OnUpdate(Action(callback)); })
      .Method("OnStepComplete",
              [](Tween& self, Function<void()> callback) -> Tween& { return self.OnStepComplete(Action(callback)); })
      .Method("Restart", &Tween::Restart)
      .Method("CompletedLoops", &Tween::CompletedLoops);
}

// Tween is named as the base, and the methods here answer Sequence&, so a script can go on adding
// steps in one chain. Callback steps pass through Action like the tween handlers.
void ExportSequence(LuaEnv& env) {
  env.Class<Sequence, Tween>("Sequence")
      .Method("Append", [](Sequence& self, Tween* tween) -> Sequence& { return self.Append(tween); })
      .Method("Join", [](Sequence& self, Tween* tween) -> Sequence& { return self.Join(tween); })
      .Method("Insert", [](Sequence& self, float at, Tween* tween) -> Sequence& { return self.Insert(at, tween); })
      .Method("AppendInterval", [](Sequence& self, float seconds) -> Sequence& { return self.AppendInterval(seconds); })
      .Method(
          "AppendCallback",
          [](Sequence& self, Function<void()> callback) -> Sequence& { return self.AppendCallback(Action(callback)); })
      .Method("InsertCallback", [](Sequence& self, float at, Function<void()> callback) -> Sequence& {
        return self.InsertCallback(at, Action(callback));
      });
}

// Kill and KillAll take `complete` as optional and treat a missing one as false, so tweens are
// stopped without being completed unless a script asks for it. The static named Sequence creates a
// sequence; the class of that name has its own exporter.
void ExportManager(LuaEnv& env) {
  env.Class<TweenManager>("TweenManager")
      .Static("To",
              [](Function<float()> getter, Function<void(float)> setter, float end, float duration) {
                // Getter and setter are captured by copy, because the tween calls them long after
                // this binding has returned.
                return TweenManager::To([getter] { return getter(); }, [setter](float value) { setter(value); }, end,
                                        duration);
              })
      .Static("Sequence", &TweenManager::CreateSequence)
      .Static("Kill", [](engine::Object* target,
                         std::optional<bool> complete) { return TweenManager::Kill(target, complete.value_or(false)); })
      .Static("KillAll", [](std::optional<bool> complete) { return TweenManager::KillAll(complete.value_or(false)); })
      .Static("Pause", [](engine::Object* target) { return TweenManager::Pause(target); })
      .Static("Play", [](engine::Object* target) { return TweenManager::Play(target); })
      .Static("PauseAll", &TweenManager::PauseAll)
      .Static("PlayAll", &TweenManager::PlayAll);
}

// Registers TweenVirtual, EaseFunction and EaseFactory together, so the list must hold
// "TweenVirtual" for the scripts to get the other two.
void ExportVirtualAndEases(LuaEnv& env) {
  env.Class<engine::TweenVirtual>("TweenVirtual")
      .Static("Float",
              [](float from, float to, float duration, Function<void(float)> onVirtualUpdate) {
                // Passes a missing callback on as an empty function, for the same reason as Action
                // does.
                if (!onVirtualUpdate) return engine::TweenVirtual::Float(from, to, duration, nullptr);
                return engine::TweenVirtual::Float(from, to, duration,
                                                   [onVirtualUpdate](float value) { onVirtualUpdate(value); });
              })
      .Static("DelayedCall", [](float delay, Function<void()> callback, std::optional<bool> ignoreTimeScale) {
        // A delayed call ignores the time scale unless the script passes false, so by default it
        // also fires while the game is slowed or paused.
        return engine::TweenVirtual::DelayedCall(delay, Action(callback), ignoreTimeScale.value_or(true));
      });
  env.Class<engine::EaseFunction>("EaseFunction")
      .Meta("__call", [](const engine::EaseFunction& ease, float elapsed, float duration) {
        // Lets a script call an ease object like a function. An empty ease answers 1, the value of
        // a finished tween.
        return ease ? ease(elapsed, duration) : 1.0f;
      });
  env.Class<engine::EaseFactory>("EaseFactory").Static("FromCurve", &engine::EaseFactory::FromCurve);
}

// Registers TweenExtensions, TweenSettingsExtensions and TweenShortcuts together; only the name
// "TweenExtensions" in the list sets this off.
void ExportExtensions(LuaEnv& env) {
  env.Class<TweenExtensions>("TweenExtensions")
      .Static("Kill", [](Tween& tween, std::optional<bool> complete) { tween.Kill(complete.value_or(false)); })
      .Static("Complete", [](Tween& tween) { tween.Complete(); })
      .Static("Pause", [](Tween& tween) { tween.Pause(); })
      .Static("Play", [](Tween& tween) { tween.Play(); })
      .Static("Restart", [](Tween& tween) { tween.Restart(); })
      .Static("IsActive", [](const Tween& tween) { return tween.IsActive(); })
      .Static("IsPlaying", [](const Tween& tween) { return tween.IsPlaying(); });
  env.Class<TweenSettingsExtensions>("TweenSettingsExtensions")
      .Static("SetLoops", &SetLoops)
      .Static("SetEase",
              [](Tween& tween, int number) -> Tween& { return tween.SetEase(engine::EaseFromNumber(number)); })
      .Static("SetDelay", [](Tween& tween, float seconds) -> Tween& { return tween.SetDelay(seconds); })
      .Static("SetUpdate", [](Tween& tween, bool independent) -> Tween& { return tween.SetUpdate(independent); })
      .Static("OnComplete",
              [](Tween& tween, Function<void()> callback) -> Tween& { return tween.OnComplete(Action(callback)); });
  using S = engine::TweenShortcuts;
  env.Class<S>("TweenShortcuts")
      .Static("DOMove", &S::DOMove)
      .Static("DOLocalMove", &S::DOLocalMove)
      .Static("DORotate", &S::DORotate)
      .Static("DOScale", &S::DOScale)
      .Static("DOColor", &S::DOColor);
}

// Answers an exporter for later instead of registering at once: the enum reaches Lua only if the
// list names it. `name` is a view that the lambda keeps, so it must point at text that outlives
// the exporter, such as the literals below.
template <class E>
std::function<void(LuaEnv&)> EnumExport(std::string_view name, engine::EnumNameTable<E> (*names)()) {
  return [name, names](LuaEnv& env) { env.Enum<E>(name).Values(names()); };
}

// Registers the bare class with no members, so the scripts can refer to the type. `name` is kept
// as a view here too.
template <class T>
std::function<void(LuaEnv&)> TypeOnly(std::string_view name) {
  return [name](LuaEnv& env) { env.Class<T>(name); };
}

}  // namespace

void RegisterTweenLua(LuaEnv& env) {
  // An entry with an empty body is not a leftover: it marks a name whose class another exporter
  // registers, and without it the lookup below would log that name as unknown.
  const std::map<std::string, std::function<void(LuaEnv&)>, std::less<>> exports = {
      {"AutoPlay", EnumExport("AutoPlay", &engine::AutoPlayNames)},
      {"AxisConstraint", EnumExport("AxisConstraint", &engine::AxisConstraintNames)},
      {"Ease", EnumExport("Ease", &engine::EaseNames)},
      {"LogBehaviour", EnumExport("LogBehaviour", &engine::LogBehaviourNames)},
      {"LoopType", EnumExport("LoopType", &engine::LoopTypeNames)},
      {"PathMode", EnumExport("PathMode", &engine::PathModeNames)},
      {"PathType", EnumExport("PathType", &engine::PathTypeNames)},
      {"RotateMode", EnumExport("RotateMode", &engine::RotateModeNames)},
      {"ScrambleMode", EnumExport("ScrambleMode", &engine::ScrambleModeNames)},
      {"TweenType", EnumExport("TweenType", &engine::TweenTypeNames)},
      {"UpdateType", EnumExport("UpdateType", &engine::UpdateTypeNames)},
      {"TweenManager", &ExportManager},
      {"TweenVirtual", &ExportVirtualAndEases},
      // With the virtual tweens: the factory's eases are values of their own class.
      {"EaseFactory", [](LuaEnv&) {}},
      {"Tweener", TypeOnly<Tweener>("Tweener")},
      {"Tween", &ExportTweenMembers},
      {"Sequence", &ExportSequence},
      {"TweenParams", TypeOnly<TweenParams>("TweenParams")},
      {"SequenceElement", TypeOnly<SequenceElement>("SequenceElement")},
      {"Vector3Tweener", TypeOnly<Vector3Tweener>("Vector3Tweener")},
      {"TweenCallback", TypeOnly<TweenCallback>("TweenCallback")},
      {"TweenExtensions", &ExportExtensions},
      // With the control extensions, whose file they share.
      {"TweenSettingsExtensions", [](LuaEnv&) {}},
      {"TweenShortcuts", [](LuaEnv&) {}},
  };
  for (const std::string& name : LuaCustomExport::tween_lua_call_cs_list) {
    const auto found = exports.find(name);
    // An unknown name costs only its own export; the loop goes on with the rest of the list.
    if (found == exports.end()) {
      engine::Debug::LogError("tween_lua_call_cs_list: no tween type is named \"" + name + "\"; it is not exported");
      continue;
    }
    found->second(env);
  }
}
