#include "framework/core/UnitBase.h"

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "framework/core/DebugHelper.h"

namespace GameCommon {

UnitBase::UnitBase() = default;
UnitBase::~UnitBase() = default;

void UnitBase::Destroy() {
  engine::GameObject* go = gameObject();
  if (IsBeingDestroyed() || !go || go->IsBeingDestroyed()) return;
  engine::Object::DestroyImmediate(go);
}

void UnitBase::Free() {}

engine::Component* GameUnitCreater::CreateGameUnit(std::string_view typeName) {
  using DebugTools::DebugHelper;
  using DebugTools::DebugTypeEnum;
  // Looked up before the object is made, so a bad name leaves no empty object in the scene.
  if (!engine::ComponentRegistry::Find(typeName)) {
    DebugHelper::LogError(DebugTypeEnum::RunningLog,
                          "CreateGameUnit: no component type named \"" + std::string(typeName) + "\".");
    return nullptr;
  }
  engine::GameObject* go = engine::GameObject::Create();
  if (!go) return nullptr;
  engine::Component* component = go->AddComponent(typeName);
  if (!component) engine::Object::DestroyImmediate(go);
  return component;
}

}  // namespace GameCommon
