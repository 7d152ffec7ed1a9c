// Character and weapon models whose logic lives in Lua: four script-bound behaviours, each binding its
// own instance of a script class when its object is created (class style, through the API: the
// module's "new"), telling the script the model's bones and forwarding the model's animation events;
// and two plain ones, a list of bone objects and a receiver of string events. Animation events reach
// "OnEvent" through the engine's receivers (RegisterCharacterComponents). Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/AnimationEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/lua/Function.h"
#include "engine/lua/Table.h"
#include "framework/scripting/LuaBehaviourBase.h"

// The engine's event record, passed unchanged.
using luaAnimationEvent = engine::lua::Function<void(const engine::AnimationEvent&)>;
// The event's string.
using LuaAnimationEvent = engine::lua::Function<void(std::string)>;

class CharacterViewBase : public LuaBehaviourBase {
  ENGINE_COMPONENT(CharacterViewBase)

 public:
  void SetLuaModuleName() override;
  void SetLuaModule() override;

  // The same as the base's.
  void SetLuaScriptName(std::string name) { LuaBehaviourBase::SetLuaScriptName(std::move(name)); }
  void SetOnEvent(luaAnimationEvent callback) { animationEvent = std::move(callback); }
  void SetID(std::int64_t id) { m_ID = id; }
  std::int64_t GetID() const { return m_ID; }

  // Without a callback the event is ignored.
  void OnEvent(const engine::AnimationEvent& event);

  // The creation handler: the base's alone.
  void Awake() override;

  // What a tap on the screen point (pixels from the bottom left) picks: of the main camera's ray hits
  // within `distance` on the `layer` mask, nearest first, the first object carrying a character view
  // whose bound table has a function "OnClick". None without a main camera or when no hit qualifies.
  static CharacterViewBase* GetControl(float x, float y, float z, float distance, int layer);

 private:
  std::int64_t m_ID = 0;
  luaAnimationEvent animationEvent;
};

class CharacterMeshControl : public LuaBehaviourBase {
  ENGINE_COMPONENT(CharacterMeshControl)

 public:
  using BoneSignature = void(const engine::lua::Table&, engine::GameObject*, engine::GameObject*, engine::GameObject*);
  using EventSignature = void(const engine::lua::Table&, std::string);
  using luaDelegateObj = engine::lua::Function<BoneSignature>;
  using luaDelegateString = engine::lua::Function<EventSignature>;

  void SetLuaModuleName() override;
  void SetLuaModule() override;
  // The base's, then "OnSetBoneObj" with (table, hit, weapon, wing bone), then "OnEvent" is kept.
  void Awake() override;

  void OnEvent(std::string eventString);

 private:
  friend void RegisterCharacterComponents();

  engine::Ref<engine::GameObject> m_hitBone;
  engine::Ref<engine::GameObject> m_weaponBone;
  engine::Ref<engine::GameObject> m_wingBone;
  luaDelegateString luaOnEvent;
};

// Weapons name their module by the authored `parh`, whatever was set before creation.
class WeaponViewBase : public LuaBehaviourBase {
  ENGINE_COMPONENT(WeaponViewBase)

 public:
  using luaDelegateObj = engine::lua::Function<void()>;

  void SetLuaModuleName() override;
  void SetLuaModule() override;
  // The base's, then "OnSetBoneObj" without arguments.
  void Awake() override;

 private:
  friend void RegisterCharacterComponents();

  std::string parh = "Weapon";
};

class WeaponMeshControl : public LuaBehaviourBase {
  ENGINE_COMPONENT(WeaponMeshControl)

 public:
  using luaDelegateObj = engine::lua::Function<void()>;

  void SetLuaModuleName() override;
  void SetLuaModule() override;
  void Awake() override;

 private:
  friend void RegisterCharacterComponents();

  std::string parh = "WeaponControll";
};

class CharacterBones : public engine::Behaviour {
  ENGINE_COMPONENT(CharacterBones)

 public:
  // Gone bones read as null.
  std::vector<engine::GameObject*> Bones() const;

 private:
  friend void RegisterCharacterComponents();

  std::vector<engine::Ref<engine::GameObject>> bones;
};

class CharacterEvent : public engine::Behaviour {
  ENGINE_COMPONENT(CharacterEvent)

 public:
  void SetOnEvent(LuaAnimationEvent callback) { animationEvent = std::move(callback); }
  void OnEvent(std::string eventString);

 private:
  LuaAnimationEvent animationEvent;
};

// Authored fields and the "OnEvent" receivers of the six components.
void RegisterCharacterComponents();
