// The headless client: runs a data folder on the real clock.
#include <cstdio>
#include <exception>
#include <string>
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

  try {
    engine::Player player(engine::PlayerOptions{options.dataPath, options.settings});
    engine::InstallDesktopJava();
    engine::InstallBuiltinContent(player);
    RegisterFrameworkComponents();
    client::RegisterDemoComponents();

    const std::string firstScene = player.settings().GetString("firstScene", "Scenes/Splash");
    if (!engine::SceneManager::LoadScene(firstScene)) return 1;
    if (options.fps > 0) engine::Application::SetTargetFrameRate(options.fps);
    engine::Debug::Log("client: running " + options.dataPath.string() + " from " + firstScene);
    return player.RunRealtime(options.frames, options.seconds);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "client: %s\n", e.what());
    return 1;
  }
}
