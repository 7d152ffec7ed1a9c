#include "framework/scene/CacheSceneFinder.h"

#include "engine/content/ComponentRegistry.h"
#include "framework/scene/CacheScene.h"
#include "framework/scene/SceneAssetLoader.h"

void CacheSceneFinder::Start() { CacheScene::Add(m_type, gameObject()); }

void RegisterSceneComponents() {
  using SceneType = CacheSceneFinder::SceneType;
  engine::ComponentRegistry::Register<CacheSceneFinder>().Field(
      "m_type", &CacheSceneFinder::m_type,
      {{"None", SceneType::None}, {"Login", SceneType::Login}, {"Role", SceneType::Role}});
  engine::ComponentRegistry::Register<Scene::SceneAssetLoader>();
}
