/*
 * Ties scene content to CacheScene: the registration lets content name the component and set its
 * type as text, and each finder hands over its object when it starts, to be shown or hidden there.
 */
#include "framework/scene/CacheSceneFinder.h"

#include "framework/core/UnitBase.h"
#include "framework/scene/CacheScene.h"
#include "framework/scene/SceneAssetLoader.h"

void CacheSceneFinder::Start() { CacheScene::Add(m_type, gameObject()); }

void RegisterSceneComponents() {
  using SceneType = CacheSceneFinder::SceneType;
  GameCommon::GameUnitCreater::RegisterGameType<CacheSceneFinder>().Field(
      "m_type", &CacheSceneFinder::m_type,
      {{"None", SceneType::None}, {"Login", SceneType::Login}, {"Role", SceneType::Role}});
  GameCommon::GameUnitCreater::RegisterGameType<Scene::SceneAssetLoader>();
}
