/*
 * Connects character and weapon views to Lua in both directions: scripts call methods on the
 * views, and the views call back into script functions. The callback types are wrapped in
 * ScriptCallback so that scripts can construct, store and call them as objects under their own
 * names. RegisterCharactersLua binds the event record, then the view classes, then the callback
 * types and the string-based event receiver.
 */
#include "framework/presentation/characters_lua.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "engine/content/AnimationEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/lua/Lua.h"
#include "framework/presentation/CharacterViews.h"
#include "framework/scripting/LuaBehaviourBase.h"
#include "framework/scripting/LuaClickCheck.h"

namespace {

// A callback type as a script sees it: made from a function (`luaAnimationEvent(f)`), callable like
// one (and through Invoke), so that wherever the host takes such a callback either may be given.
template <class Tag, class... Args>
struct ScriptCallback {
  // Tag appears in no field; it serves only to make the instantiation a distinct type.
  engine::lua::Function<void(Args...)> function;
};

// Registers one callback type under the given name. Invoke and __call have the same body, so
// `cb:Invoke(x)` and `cb(x)` both reach the stored function. Arguments taken by value are moved
// into the call, while a const reference such as the animation event stays a reference.
template <class Tag, class... Args>
void ExportCallback(engine::lua::LuaEnv& env, std::string_view name) {
  using Callback = ScriptCallback<Tag, Args...>;
  env.Class<Callback>(name)
      .Constructor([](engine::lua::Function<void(Args...)> function) { return Callback{std::move(function)}; })
      .Method("Invoke", [](const Callback& self, Args... args) { self.function(std::move(args)...); })
      .Meta("__call", [](const Callback& self, Args... args) { self.function(std::move(args)...); });
}

// Declared but not defined, since they are used as type arguments alone. They keep apart callbacks
// with equal signatures: without them, the two weapon callbacks, which both take no arguments,
// would be one C++ type registered under two names.
struct ViewEventTag;
struct EventStringTag;
struct MeshBonesTag;
struct MeshEventTag;
struct WeaponMeshBonesTag;
struct WeaponViewBonesTag;

}  // namespace

void RegisterCharactersLua(engine::lua::LuaEnv& env) {
  using engine::AnimationEvent;
  // The empty constructor lets a script build an event, fill in its fields and pass it to a view's
  // OnEvent itself.
  env.Class<AnimationEvent>("AnimationEvent")
      .Constructor<>()
      .Property("functionName", &AnimationEvent::functionName)
      .Property("stringParameter", &AnimationEvent::stringParameter)
      .Property("floatParameter", &AnimationEvent::floatParameter)
      .Property("intParameter", &AnimationEvent::intParameter)
      .Property("time", &AnimationEvent::time);

  // SetOnEvent takes the callback that receives the whole AnimationEvent, unlike CharacterEvent
  // further down, whose callback receives a string.
  env.Class<CharacterViewBase, LuaBehaviourBase>("CharacterViewBase")
      .Method("SetLuaScriptName",
              [](CharacterViewBase& self, std::string name) { self.SetLuaScriptName(std::move(name)); })
      .Method("SetOnEvent",
              [](CharacterViewBase& self, luaAnimationEvent callback) { self.SetOnEvent(std::move(callback)); })
      .Method("SetID", [](CharacterViewBase& self, std::int64_t id) { self.SetID(id); })
      .Method("OnEvent", [](CharacterViewBase& self, const AnimationEvent& event) { self.OnEvent(event); })
      .Method("SetLuaModuleName", [](CharacterViewBase& self) { self.SetLuaModuleName(); })
      .Method("SetLuaModule", [](CharacterViewBase& self) { self.SetLuaModule(); });
  // The tap that picks a character, beside the toolkit's taps (it needs the character views).
  env.Class<LuaClickCheck>("LuaClickCheck").Static("GetControl", &CharacterViewBase::GetControl);
  env.Class<CharacterMeshControl, LuaBehaviourBase>("CharacterMeshControl")
      .Method("OnEvent", [](CharacterMeshControl& self, std::string text) { self.OnEvent(std::move(text)); })
      .Method("SetLuaModuleName", [](CharacterMeshControl& self) { self.SetLuaModuleName(); })
      .Method("SetLuaModule", [](CharacterMeshControl& self) { self.SetLuaModule(); });
  env.Class<WeaponViewBase, LuaBehaviourBase>("WeaponViewBase")
      .Method("SetLuaModuleName", [](WeaponViewBase& self) { self.SetLuaModuleName(); })
      .Method("SetLuaModule", [](WeaponViewBase& self) { self.SetLuaModule(); });
  env.Class<WeaponMeshControl, LuaBehaviourBase>("WeaponMeshControl")
      .Method("SetLuaModuleName", [](WeaponMeshControl& self) { self.SetLuaModuleName(); })
      .Method("SetLuaModule", [](WeaponMeshControl& self) { self.SetLuaModule(); });
  env.Class<CharacterBones, engine::Behaviour>("CharacterBones").Property("Bones", [](const CharacterBones& self) {
    // A method in C++ but a property in Lua, so scripts write `bones.Bones` without a call, and
    // Bones() runs again on every read.
    return self.Bones();
  });
  using engine::GameObject;
  using engine::lua::Table;
  // This name and the next differ only in the case of their first letter, yet they are different
  // types: luaAnimationEvent passes the event record and LuaAnimationEvent passes a string.
  ExportCallback<ViewEventTag, const AnimationEvent&>(env, "luaAnimationEvent");
  ExportCallback<EventStringTag, std::string>(env, "LuaAnimationEvent");
  // The class prefix is part of the name. Three types end in luaDelegateObj, but this one passes a
  // table and three game objects, while the two weapon ones pass nothing.
  ExportCallback<MeshBonesTag, const Table&, GameObject*, GameObject*, GameObject*>(
      env, "CharacterMeshControl.luaDelegateObj");
  ExportCallback<MeshEventTag, const Table&, std::string>(env, "CharacterMeshControl.luaDelegateString");
  ExportCallback<WeaponMeshBonesTag>(env, "WeaponMeshControl.luaDelegateObj");
  ExportCallback<WeaponViewBonesTag>(env, "WeaponViewBase.luaDelegateObj");
  env.Class<CharacterEvent, engine::Behaviour>("CharacterEvent")
      .Method("SetOnEvent",
              [](CharacterEvent& self, LuaAnimationEvent callback) { self.SetOnEvent(std::move(callback)); })
      .Method("OnEvent", [](CharacterEvent& self, std::string text) { self.OnEvent(std::move(text)); });
}
