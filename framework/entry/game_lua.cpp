#include "framework/entry/game_lua.h"

#include "engine/core/Behaviour.h"
#include "engine/lua/Lua.h"
#include "framework/entry/Game.h"
#include "framework/entry/GameConfig.h"
#include "framework/entry/SplashScene.h"

// WinMain has no Lua face: it is the entry behaviour, and the scripts reach its settings through
// ApplicationSettings.
void RegisterGameLua(engine::lua::LuaEnv& env) {
  env.Class<Game>("Game")
      .SharedConstructor<>()
      .Property("gameUpdate", &Game::gameUpdate)
      .Property("gameFixedUpdate", &Game::gameFixedUpdate)
      .Property("gameExit", &Game::gameExit)
      .Method("Init", &Game::Init)
      .Method("Update", &Game::Update)
      .Method("FixedUpdate", &Game::FixedUpdate)
      .Method("OnApplicationQuit", &Game::OnApplicationQuit)
      .Method("OnDestroy", &Game::OnDestroy);

  env.Class<GameConfig>("GameConfig").StaticProperty("uiDir", &GameConfig::uiDir);

  env.Class<SplashScene, engine::Behaviour>("SplashScene")
      .Property("startTime", &SplashScene::startTime)
      .Property("waitTime", &SplashScene::waitTime);
}
