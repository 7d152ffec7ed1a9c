/*
 * Connects character and weapon models to their Lua classes. The naming overrides choose the
 * module, the base's Awake runs first in each Awake, and the bone hooks follow because they read
 * the bound table. Animation events travel from the registered receivers to OnEvent, and from
 * there to a callback set from outside or to the function the mesh control kept at Awake.
 * GetControl works the other way, from a screen point to the view whose script can be clicked.
 */
#include "framework/presentation/CharacterViews.h"

#include <string_view>
#include <utility>

#include "engine/lua/LuaError.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "framework/core/UnitBase.h"
#include "framework/scripting/LuaClickCheck.h"

namespace {

// Characters keep a name set before their creation; the default is the type's own name + "Control".
void NameCharacterModule(LuaBehaviourBase& behaviour) {
  if (behaviour.luaScriptName.empty()) behaviour.luaScriptName = std::string(behaviour.GetTypeName()) + "Control";
}

// Weapons always take the authored name, falling back to the type's name + "Control".
void NameWeaponModule(LuaBehaviourBase& behaviour, const std::string& parh) {
  // The default parh "Weapon" names the module "Weapon"; the fallback is reached only when parh is
  // empty, and a luaScriptName set earlier is overwritten either way.
  behaviour.luaScriptName = parh.empty() ? std::string(behaviour.GetTypeName()) + "Control" : parh;
}

// Read once the table is bound; absent functions are skipped.
void CallBoneHookWithoutArguments(const engine::lua::Table& table) {
  if (table.IsNil()) return;
  if (const auto hook = table.GetFunction<void()>(std::string("OnSetBoneObj"))) hook();
}

}  // namespace

void CharacterViewBase::SetLuaModuleName() { NameCharacterModule(*this); }
void CharacterViewBase::SetLuaModule() { SetLuaClassModule(); }
void CharacterViewBase::Awake() { LuaBehaviourBase::Awake(); }

namespace {

// A field that is there but no function does not make a view clickable.
bool HasClickHandler(const engine::lua::Table& table) {
  if (table.IsNil()) return false;
  try {
    // Asking for a typed function makes a field of another type raise LuaError, which counts as no
    // handler here. An absent one converts to false.
    return static_cast<bool>(table.Get<engine::lua::Function<void()>>(std::string("OnClick")));
  } catch (const engine::lua::LuaError&) {
    return false;
  }
}

}  // namespace

CharacterViewBase* CharacterViewBase::GetControl(float x, float y, float z, float distance, int layer) {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return nullptr;
  // A hit that does not qualify is passed over and does not block the ray: if the nearest object
  // has no view, or a view without OnClick, a clickable character behind it is still picked.
  for (const engine::RaycastHit& hit : LuaClickCheck::HitsNearestFirst(*camera, x, y, z, distance, layer)) {
    const engine::Collider* collider = hit.collider();
    if (!collider) continue;
    // Looks on the collider's own object, so the view must sit beside the collider and not on a
    // parent.
    auto* view = collider->gameObject()->GetComponent<CharacterViewBase>();
    if (view && HasClickHandler(view->GetModule())) return view;
  }
  return nullptr;
}

void CharacterViewBase::OnEvent(const engine::AnimationEvent& event) {
  if (animationEvent) animationEvent(event);
}

void CharacterMeshControl::SetLuaModuleName() { NameCharacterModule(*this); }
void CharacterMeshControl::SetLuaModule() { SetLuaClassModule(); }

void CharacterMeshControl::Awake() {
  LuaBehaviourBase::Awake();
  const engine::lua::Table module = table;
  // The script receives its own table first, as the self of a method, then the three bones in the
  // fixed order hit, weapon, wing.
  if (const auto hook = module.GetFunction<BoneSignature>(std::string("OnSetBoneObj")))
    hook(module, m_hitBone.Get(), m_weaponBone.Get(), m_wingBone.Get());
  // Looked up after the bone hook has returned, so an OnEvent that the hook puts into the table is
  // the one kept. Replacing the field in the script later does not change the function held here.
  if (!table.IsNil()) luaOnEvent = table.GetFunction<EventSignature>(std::string("OnEvent"));
}

void CharacterMeshControl::OnEvent(std::string eventString) {
  if (luaOnEvent) luaOnEvent(table, std::move(eventString));
}

void WeaponViewBase::SetLuaModuleName() { NameWeaponModule(*this, parh); }
void WeaponViewBase::SetLuaModule() { SetLuaClassModule(); }

void WeaponViewBase::Awake() {
  LuaBehaviourBase::Awake();
  CallBoneHookWithoutArguments(table);
}

void WeaponMeshControl::SetLuaModuleName() { NameWeaponModule(*this, parh); }
void WeaponMeshControl::SetLuaModule() { SetLuaClassModule(); }

void WeaponMeshControl::Awake() {
  LuaBehaviourBase::Awake();
  CallBoneHookWithoutArguments(table);
}

std::vector<engine::GameObject*> CharacterBones::Bones() const {
  std::vector<engine::GameObject*> objects;
  objects.reserve(bones.size());
  // Null entries are kept, so an index in the result matches the same index in the authored list.
  for (const auto& bone : bones) objects.push_back(bone.Get());
  return objects;
}

void CharacterEvent::OnEvent(std::string eventString) {
  if (animationEvent) animationEvent(std::move(eventString));
}

void RegisterCharacterComponents() {
  using engine::AnimationEvent;
  using GameCommon::GameUnitCreater;
  // This view is given the whole event record, while the mesh control and CharacterEvent below are
  // given only its stringParameter.
  GameUnitCreater::RegisterGameType<CharacterViewBase>()
      .Field("luaScriptName", &CharacterViewBase::luaScriptName)
      .Receiver("OnEvent", [](CharacterViewBase& self, const AnimationEvent& event) { self.OnEvent(event); });
  GameUnitCreater::RegisterGameType<CharacterMeshControl>()
      .Field("luaScriptName", &CharacterMeshControl::luaScriptName)
      .Field("m_hitBone", &CharacterMeshControl::m_hitBone)
      .Field("m_weaponBone", &CharacterMeshControl::m_weaponBone)
      .Field("m_wingBone", &CharacterMeshControl::m_wingBone)
      .Receiver("OnEvent",
                [](CharacterMeshControl& self, const AnimationEvent& event) { self.OnEvent(event.stringParameter); });
  // The weapon types register no receiver; their scripts get the bone hook and no animation events
  // from here.
  GameUnitCreater::RegisterGameType<WeaponViewBase>().Field("parh", &WeaponViewBase::parh);
  GameUnitCreater::RegisterGameType<WeaponMeshControl>().Field("parh", &WeaponMeshControl::parh);
  GameUnitCreater::RegisterGameType<CharacterBones>().Field("bones", &CharacterBones::bones);
  GameUnitCreater::RegisterGameType<CharacterEvent>().Receiver(
      "OnEvent", [](CharacterEvent& self, const AnimationEvent& event) { self.OnEvent(event.stringParameter); });
}
