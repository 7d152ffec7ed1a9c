/*
 * Switches between roots that share one loaded scene by toggling their active state. Load records
 * the wanted type first; then it either activates a live root or starts the scene load. In the
 * second case the roots arrive later through Add, which compares each with the recorded type to
 * show or hide it.
 */
#include "framework/scene/CacheScene.h"

#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "framework/core/ApplicationSettings.h"
#include "framework/resources/AssetBundleManager.h"

engine::GameObject* CacheScene::Root(SceneType type) {
  const auto found = _Dic.find(type);
  return found == _Dic.end() ? nullptr : found->second.Get();
}

std::shared_ptr<engine::AsyncOperation> CacheScene::Load(SceneType type) {
  if (type == _currentType) return nullptr;
  if (engine::GameObject* current = Root(_currentType)) current->SetActive(false);
  // Set before the load starts, since Add reads it: after Load(Role) with nothing registered, the
  // role root comes up active and the login root inactive.
  _currentType = type;
  if (engine::GameObject* next = Root(type)) {
    next->SetActive(true);
    return nullptr;
  }
  // The scene's bundle stays open from here on: the roots it holds are meant to come back.
  if (!ApplicationSettings::GetDebugMode()) AssetBundleManager::Instance().LoadAll(kLoginBundle);
  return engine::SceneManager::LoadSceneAsync(kLoginScene, engine::LoadSceneMode::Single);
}

void CacheScene::Add(SceneType type, engine::GameObject* scene) {
  // Root gives null for a destroyed object, so a dead entry does not block its replacement.
  if (!scene || Root(type)) return;
  _Dic[type] = scene;
  scene->SetActive(type == _currentType);
}

void CacheScene::Clear() {
  _Dic.clear();
  _currentType = SceneType::None;
}
