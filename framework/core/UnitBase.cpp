/*
 * Holds the shared teardown of units and the by-name maker of unit objects. The maker consults two
 * lists: the content registry, which must know the type, and a local set of names filled by
 * AddGameType, which must allow it. Only then is a scene object created.
 */
#include "framework/core/UnitBase.h"

#include <functional>
#include <set>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "framework/core/DebugHelper.h"

namespace GameCommon {

UnitBase::UnitBase() = default;
UnitBase::~UnitBase() = default;

void UnitBase::Destroy() {
  engine::GameObject* go = gameObject();
  // Covers a second call and a call made while the object is already being torn down, so the
  // destruction is not entered twice.
  if (IsBeingDestroyed() || !go || go->IsBeingDestroyed()) return;
  engine::Object::DestroyImmediate(go);
}

void UnitBase::Free() {}

namespace {

// Filled at start-up by the registration functions; read on the main thread only.
std::set<std::string, std::less<>>& GameTypes() {
  // Built on first use, so start-up registration can run before this file's other statics exist.
  // The transparent comparator lets a string_view be looked up without building a string.
  static std::set<std::string, std::less<>> types;
  return types;
}

}  // namespace

void GameUnitCreater::AddGameType(std::string_view typeName) { GameTypes().emplace(typeName); }

bool GameUnitCreater::IsGameType(std::string_view typeName) { return GameTypes().contains(typeName); }

engine::Component* GameUnitCreater::CreateGameUnit(std::string_view typeName) {
  using DebugTools::DebugHelper;
  using DebugTools::DebugTypeEnum;
  // Checked before the object is made, so a refused name leaves no empty object in the scene.
  if (!engine::ComponentRegistry::Find(typeName)) {
    DebugHelper::LogError(DebugTypeEnum::RunningLog,
                          "CreateGameUnit: no component type named \"" + std::string(typeName) + "\".");
    return nullptr;
  }
  if (!IsGameType(typeName)) {
    DebugHelper::LogError(DebugTypeEnum::RunningLog, "CreateGameUnit: \"" + std::string(typeName) +
                                                         "\" is not one of the game's own component types.");
    return nullptr;
  }
  engine::GameObject* go = engine::GameObject::Create();
  if (!go) return nullptr;
  engine::Component* component = go->AddComponent(typeName);
  // A failed AddComponent takes the fresh object with it, and the caller gets null.
  if (!component) engine::Object::DestroyImmediate(go);
  return component;
}

}  // namespace GameCommon
