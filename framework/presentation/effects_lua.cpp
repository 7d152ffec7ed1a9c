/*
 * Lets Lua scripts play, control and inspect particle effects. The central difficulty is that the
 * managers' Play functions are templates while a script names its effect class at run time; a
 * table keyed by C++ type turns that name into ready-made function pointers. ExportManagers binds
 * the two managers on top of this table, and ExportUnits binds the effect classes whose tables
 * scripts pass to Play. The remaining wrappers choose overloads, guard against null or inactive
 * objects, and turn internal references into values a script can hold.
 */
#include "framework/presentation/effects_lua.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/lua/Lua.h"
#include "framework/presentation/AutoScaleForParticle.h"
#include "framework/presentation/DirEffect.h"
#include "framework/presentation/EffectGroup.h"
#include "framework/presentation/EffectManager.h"
#include "framework/presentation/EffectQualiay.h"
#include "framework/presentation/ParticleSystemBase.h"
#include "framework/presentation/ParticleSystemManager.h"
#include "framework/presentation/TargetEffect.h"

namespace {

using engine::lua::LuaEnv;
using engine::lua::TypeArg;

// EffectManager.Play<T> and ParticleSystemManager.Play<T> for the class a script names.
struct Players {
  // bySpeed and byScale go through EffectManager, while registry goes straight to
  // ParticleSystemManager. All three return the base pointer, so effects of different classes
  // share one signature.
  ParticleSystemBase* (*bySpeed)(std::string_view name, float speed);
  ParticleSystemBase* (*byScale)(std::string_view name, engine::Vector3 scale);
  ParticleSystemBase* (*registry)(std::string_view name, float speed);
};

// Instantiates the three Play templates for one class. The lambdas capture nothing, which is what
// allows them to convert to plain function pointers.
template <class T>
Players PlayersOf() {
  // The return type is spelled out because a lambda must match its pointer's signature exactly; a
  // deduced type could be the derived effect's pointer, and the conversion would then fail to
  // compile.
  return Players{[](std::string_view name, float speed) -> ParticleSystemBase* {
                   return EffectManager::Instance().Play<T>(name, speed);
                 },
                 [](std::string_view name, engine::Vector3 scale) -> ParticleSystemBase* {
                   return EffectManager::Instance().Play<T>(name, scale);
                 },
                 [](std::string_view name, float speed) -> ParticleSystemBase* {
                   return ParticleSystemManager::Instance().Play<T>(name, speed);
                 }};
}

// Finds the players for a class given by a script, or throws when it has none.
const Players& PlayersFor(const TypeArg& type) {
  // Built once, on the first call, and unchanged afterwards, so the returned reference stays
  // valid. Lookup is by exact type and ignores inheritance: EffectBase is exported to Lua but has
  // no row, so trying to play it throws. A new effect class needs a row here as well as its export
  // in ExportUnits.
  static const std::unordered_map<std::type_index, Players> players = {
      {typeid(ParticleSystemBase), PlayersOf<ParticleSystemBase>()},
      {typeid(EffectGroup0), PlayersOf<EffectGroup0>()},
      {typeid(EffectGroup1), PlayersOf<EffectGroup1>()},
      {typeid(EffectGroup2), PlayersOf<EffectGroup2>()},
      {typeid(EffectGroup3), PlayersOf<EffectGroup3>()},
      {typeid(DirEffect), PlayersOf<DirEffect>()},
      {typeid(PosEffect), PlayersOf<PosEffect>()},
      {typeid(TargetEffect), PlayersOf<TargetEffect>()},
  };
  // An argument without a C++ type is treated as not found, so it ends in the same exception as a
  // class that is missing from the table.
  const auto found = type.type ? players.find(std::type_index(*type.type)) : players.end();
  if (found == players.end())
    throw std::invalid_argument("Play: " + std::string(type.name) + " is not an effect class that can be played");
  return found->second;
}

// The two managers are called differently: EffectManager's functions are static and fetch the
// instance themselves, while ParticleSystemManager's are methods that take the manager as self.
// EffectManager's two Play forms differ in their third argument, so a number sets the speed and a
// vector sets the scale.
void ExportManagers(LuaEnv& env) {
  // The scripts call the facade with dots: EffectManager.Play(DirEffect, name, 1).
  env.Class<EffectManager>("EffectManager")
      .Singleton(&EffectManager::Instance)
      .Static("Play",
              [](TypeArg type, std::string_view name, float speed) { return PlayersFor(type).bySpeed(name, speed); })
      .Static("Play", [](TypeArg type, std::string_view name,
                         engine::Vector3 scale) { return PlayersFor(type).byScale(name, scale); })
      .Static("Remove", [](ParticleSystemBase* psb) { EffectManager::Instance().Remove(psb); })
      .Static("Remove", [] { EffectManager::Instance().Remove(); })
      .Static("Destroy", [](ParticleSystemBase* psb) { EffectManager::Instance().Destroy(psb); })
      .Static("GetPath", [](const engine::GameObject* obj) { return EffectManager::GetPath(obj); })
      .Static("SetQualityWithPlayerEffect", [] { return EffectManager::Instance().SetQualityWithPlayerEffect(); })
      .Static("ChangeMap", [] { EffectManager::Instance().ChangeMap(); })
      .Static("SetParticleOrderLayer",
              [](engine::GameObject* obj) { EffectManager::Instance().SetParticleOrderLayer(obj); })
      .StaticProperty("root", [] { return EffectManager::Instance().root(); });

  using Manager = ParticleSystemManager;
  // Calls without arguments act on the manager as a whole, and calls with an effect act on that
  // one. In the form with a class, the class is accepted but unused, so `m:Stop(DirEffect, e)`
  // does the same as `m:Stop(e)`. Play is the exception: there the class selects the template, and
  // only a speed is taken, with no scale form.
  env.Class<Manager>("ParticleSystemManager")
      .Singleton(&Manager::Instance)
      .Method("Play", [](Manager& self, TypeArg type, std::string_view name,
                         float speed) { return PlayersFor(type).registry(name, speed); })
      .Method("Pause", [](Manager& self) { self.Pause(); })
      .Method("Resume", [](Manager& self) { self.Resume(); })
      .Method("Stop", [](Manager& self) { self.Stop(); })
      .Method("Remove", [](Manager& self) { self.Remove(); })
      // The generic forms: the effect, or its class and the effect.
      .Method("Pause", [](Manager& self, ParticleSystemBase* t) { self.Pause(t); })
      .Method("Resume", [](Manager& self, ParticleSystemBase* t) { self.Resume(t); })
      .Method("Stop", [](Manager& self, ParticleSystemBase* t) { self.Stop(t); })
      .Method("Remove", [](Manager& self, ParticleSystemBase* t) { self.Remove(t); })
      .Method("Pause", [](Manager& self, TypeArg, ParticleSystemBase* t) { self.Pause(t); })
      .Method("Resume", [](Manager& self, TypeArg, ParticleSystemBase* t) { self.Resume(t); })
      .Method("Stop", [](Manager& self, TypeArg, ParticleSystemBase* t) { self.Stop(t); })
      .Method("Remove", [](Manager& self, TypeArg, ParticleSystemBase* t) { self.Remove(t); })
      .Method("Proofread", &Manager::Proofread)
      .Method("Destroy", [](Manager& self, ParticleSystemBase* t) { self.Destroy(t); })
      .Property("Count", [](const Manager& self) { return static_cast<std::int64_t>(self.Count()); });
}

// One of the unit's arrays as the scripts see it: nil until the template has arrived.
template <class T>
std::optional<std::vector<T*>> Arrived(const ParticleSystemBase& unit, const std::vector<engine::Ref<T>>& refs) {
  // Keeps "not loaded yet" apart from "loaded but without such parts": the first gives nil and the
  // second an empty list, so a script should test for nil before taking the length.
  if (!unit.arrived()) return std::nullopt;
  std::vector<T*> out;
  out.reserve(refs.size());
  // One entry per reference, in the same order and without filtering, so an index here matches the
  // index in the unit's own array. The list is new on each read, and changing it does not affect
  // the unit.
  for (const auto& ref : refs) out.push_back(ref.Get());
  return out;
}

// Base classes come before the classes that derive from them: ParticleSystemBase, then EffectBase
// and its groups, then the directional and targeted effects.
void ExportUnits(LuaEnv& env) {
  using Base = ParticleSystemBase;
  // The state properties use getters without setters, so scripts change a unit through its methods
  // and merely observe fields such as m_speed or m_isLoop. Remove has three forms: the unit
  // itself, a given effect, or a class and an effect, with the class again unused.
  env.Class<Base, GameUnitBase<>>("ParticleSystemBase")
      .Method("Play", &Base::Play)
      .Method("Pause", &Base::Pause)
      .Method("Resume", &Base::Resume)
      .Method("Stop", &Base::Stop)
      .Method("Remove", [](Base& self) { self.Remove(); })
      .Method("Remove", [](Base& self, Base* t) { self.Remove(t); })
      .Method("Remove", [](Base& self, TypeArg, Base* t) { self.Remove(t); })
      .Method("Complete", &Base::Complete)
      .Method("AutoRemoveByTime", &Base::AutoRemoveByTime)
      .Method("AutoRemoveByLoopOnce", &Base::AutoRemoveByLoopOnce)
      .Method("AutoRemoveActive", &Base::AutoRemoveActive)
      .Method("LockMesh", &Base::LockMesh)
      .Method("GetParticleDuration",
              [](const Base&, const engine::ParticleSystem* particle) {
                // The C++ function takes a reference, so a null particle from a script is answered
                // with 0 instead of being dereferenced. The unit the method is called on plays no
                // part.
                return particle ? Base::GetParticleDuration(*particle) : 0.0f;
              })
      .Method("PlayTrailRenderer",
              [](Base& self) {
                // The C++ function is a coroutine, so the wrapper has to start it on the unit.
                // While the object is inactive in the hierarchy, the call does nothing, and
                // nothing is queued for later.
                if (self.gameObject()->activeInHierarchy()) self.StartCoroutine(self.PlayTrailRenderer());
              })
      .Property("m_particles", [](const Base& self) { return Arrived(self, self.m_particles); })
      .Property("m_animators", [](const Base& self) { return Arrived(self, self.m_animators); })
      .Property("m_trailRenders", [](const Base& self) { return Arrived(self, self.m_trailRenders); })
      .Property("m_autoRemove", [](const Base& self) { return self.m_autoRemove; })
      .Property("m_speed", [](const Base& self) { return self.m_speed; })
      .Property("m_maxTime", [](const Base& self) { return self.m_maxTime; })
      .Property("m_isLoop", [](const Base& self) { return self.m_isLoop; })
      .StaticProperty("m_maxTimeDefine", [] { return Base::m_maxTimeDefine; })
      .Property("SetScale", [](const Base& self) { return self.SetScale; })
      .Property("m_Scale", [](const Base& self) { return self.m_Scale; })
      .Property("m_effectQuality", [](const Base& self) { return self.m_effectQuality.Get(); });

  // Has no members of its own, but the four groups below name it as their base.
  env.Class<EffectBase, Base>("EffectBase");
  env.Class<EffectGroup0, EffectBase>("EffectGroup0").Method("Action", &EffectGroup0::Action);
  env.Class<EffectGroup1, EffectBase>("EffectGroup1").Method("Action", &EffectGroup1::Action);
  env.Class<EffectGroup2, EffectBase>("EffectGroup2").Method("Action", &EffectGroup2::Action);
  env.Class<EffectGroup3, EffectBase>("EffectGroup3").Method("Action", &EffectGroup3::Action);
  env.Class<DirEffect, Base>("DirEffect").Method("Init", &DirEffect::Init).Method("Remove", &DirEffect::Remove);
  // Init and Remove are bound again through PosEffect, so a script holding one gets the versions
  // that class resolves to rather than the entries made for DirEffect.
  env.Class<PosEffect, DirEffect>("PosEffect").Method("Init", &PosEffect::Init).Method("Remove", &PosEffect::Remove);

  using engine::Vector3;
  // The two Init forms differ in their second argument: a transform to aim at, or a fixed end
  // point. The ids and times are 64-bit integers, so large values are not cut down to 32 bits. The
  // two static properties call their functions on every read instead of storing a result.
  env.Class<TargetEffect, Base>("TargetEffect")
      .Method("Init",
              [](TargetEffect& self, Vector3 startPos, engine::Transform* target, float speed, std::int64_t casterID,
                 std::int64_t skillTime) { self.Init(startPos, target, speed, casterID, skillTime); })
      .Method("Init", [](TargetEffect& self, Vector3 startPos, Vector3 endPos, float speed, std::int64_t casterID,
                         std::int64_t skillTime) { self.Init(startPos, endPos, speed, casterID, skillTime); })
      .Method("Remove", &TargetEffect::Remove)
      .Property("m_skillID", &TargetEffect::m_skillID)
      .StaticProperty("SkillUseCheckManager", [] { return TargetEffect::SkillUseCheckManager(); })
      .StaticProperty("S_SkillShow", [] { return TargetEffect::S_SkillShow(); });

  // The two helpers below are ordinary behaviours and not effects, so they have no row in the
  // players' table and cannot be passed to Play.
  env.Class<EffectQualiay, engine::Behaviour>("EffectQualiay")
      .Method("ShowHideHighQualityParticleSystem", &EffectQualiay::ShowHideHighQualityParticleSystem);
  env.Class<AutoScaleForParticle, engine::Behaviour>("AutoScaleForParticle")
      .Property("width", &AutoScaleForParticle::width);
}

}  // namespace

// Binding the managers before the effect classes works because the players' table is keyed by C++
// type and consulted only when a script calls Play, by which time both steps have run.
void RegisterEffectsLua(LuaEnv& env) {
  ExportManagers(env);
  ExportUnits(env);
}
