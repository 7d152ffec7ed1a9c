// The headless client: runs a data folder on the real clock.
#include <cstdio>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "app/DemoComponents.h"
#include "app/Options.h"
#include "engine/builtin/EngineContent.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Player.h"
#include "engine/core/SceneManager.h"
#include "engine/java/DesktopJava.h"
#include "framework/entry/Framework.h"
#include "framework/entry/Game.h"

int main(int argc, char** argv) {
  const auto parsed = client::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (parsed.options.help) {
    std::fputs(client::kUsage, stdout);
    return 0;
  }
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "client: %s\n\n%s", parsed.error.c_str(), client::kUsage);
    return 2;
  }
  const client::Options& options = parsed.options;
  std::error_code ec;
  if (!std::filesystem::is_directory(options.dataPath, ec)) {
    std::fprintf(stderr, "client: the data folder '%s' does not exist\n", options.dataPath.string().c_str());
    return 2;
  }

  // A client without its first scene or its scripts can only idle until the limit: the run ends at once
  // instead, with a failure status and the error, so that whoever started it sees it. Declared before
  // the Player, whose handlers use it for as long as the Player lives.
  std::string failure;
  const auto fail = [&failure](std::string why) {
    if (failure.empty()) failure = std::move(why);
    if (engine::Player* player = engine::Player::Current()) player->RequestQuit(1);
  };
  try {
    engine::Player player(engine::PlayerOptions{options.dataPath, options.settings});
    engine::InstallDesktopJava();
    engine::InstallBuiltinContent(player);
    RegisterFrameworkComponents();
    client::RegisterDemoComponents();

    const std::string firstScene = player.settings().GetString("firstScene", "Scenes/Splash");
    const auto firstLoad = engine::SceneManager::LoadSceneAsync(firstScene);
    if (!firstLoad) {
      std::fprintf(stderr, "client: the first scene \"%s\" cannot be loaded\n", firstScene.c_str());
      return 1;
    }
    // The handler belongs to the operation, so it holds no owning pointer to it.
    firstLoad->OnCompleted([&fail, firstScene, load = firstLoad.get()] {
      if (load->Failed()) fail("the first scene \"" + firstScene + "\" failed to load: " + load->Error());
    });
    // The entry behaviour starts the client while its scene wakes up, before the scene is announced.
    engine::SceneManager::sceneLoaded().Subscribe([&fail](engine::Scene&, engine::LoadSceneMode) {
      if (!Game::StartUpError().empty()) fail("the client's start-up failed: " + Game::StartUpError());
    });
    if (options.fps > 0) engine::Application::SetTargetFrameRate(options.fps);
    engine::Debug::Log("client: running " + options.dataPath.string() + " from " + firstScene);
    const int status = player.RunRealtime(options.frames, options.seconds);
    if (!failure.empty()) std::fprintf(stderr, "client: %s\n", failure.c_str());
    return status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "client: %s\n", e.what());
    return 1;
  }
}
