#include "framework/entry/SplashScene.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

void SplashScene::Start() { startTime = engine::Time::time(); }

void SplashScene::Update() {
  if (engine::Time::time() - startTime > waitTime) engine::SceneManager::LoadScene("Scenes/Start");
}
