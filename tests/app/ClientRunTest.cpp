// The built client run on a packed data folder: a run that cannot start (its first scene does not load,
// or its entry module fails) ends at once with a failure status and the error; one that starts runs
// until the scripts quit, with status 0.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/Loopback.h"
#include "support/PackedContent.h"
#include "support/PlayerFixture.h"

namespace {

// The splash scene hands over at once; the start scene has the UI the start-up brings up first.
constexpr const char* kSplash =
    R"({"name": "Splash", "roots": [{"name": "Splash", "components": [{"type": "SplashScene"}]}]})";

std::string StartScene() {
  return R"({"name": "Start", "roots": [
    {"name": "UI Root", "components": [{"type": "WidgetRoot"}],
     "children": [{"name": "Camera", "components": [{"type": "Camera"}, {"type": "WidgetCamera"}]}]},
    {"name": "WinMain", "components": [{"type": "WinMain", "fields": {"updateUrl": ")" +
         test::ClosedLoopbackUrl() + R"("}}]}]})";
}

struct ClientRun {
  int status = -1;
  std::string output;
};

// Runs the client on `data` for at most 20 seconds, stdout and stderr together.
ClientRun RunClient(const std::filesystem::path& data) {
  const std::string command = std::string(CLIENT_BINARY) + " --data '" + data.string() + "' --seconds 20 2>&1";
  ClientRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer;
  size_t got = 0;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), got);
  const int waited = pclose(pipe);
  run.status = WIFEXITED(waited) ? WEXITSTATUS(waited) : -1;
  return run;
}

struct Case {
  const char* name;
  const char* gameModule;  // nullptr: there is none
  const char* splash;      // nullptr: the working one
  int status;
  std::vector<std::string> said;
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

class ClientRunTest : public ::testing::TestWithParam<Case> {};

TEST_P(ClientRunTest, EndsWithTheStatusOfItsStartAndSaysWhy) {
  const Case& c = GetParam();
  test::ContentSource source;
  source.Write("Scenes/Splash.json", kSplash);
  source.Write("Scenes/Start.json", StartScene());
  source.Write("lua/parent/holder.lua", "return {}");
  if (c.gameModule) source.Write("lua/parent/game.lua", c.gameModule);
  source.Describe({{"bundles", nlohmann::json::object()}, {"lua", "lua"}, {"scenes", "Scenes"}});
  const test::TempFolder data("client-run");
  source.PackInto(data.path());
  if (c.splash) data.Write("Scenes/Splash.json", c.splash);

  const ClientRun run = RunClient(data.path());
  EXPECT_EQ(run.status, c.status) << run.output;
  for (const std::string& line : c.said) EXPECT_NE(run.output.find(line), std::string::npos) << run.output;
}

constexpr const char* kQuits = R"(
  local Game = {}
  function Game.StartUp() print('started') end
  function Game.Update() Application.Quit() end
  function Game.Exit() end
  return Game)";

INSTANTIATE_TEST_SUITE_P(
    Cases, ClientRunTest,
    ::testing::Values(Case{"AStartThatQuits", kQuits, nullptr, 0, {}},
                      Case{"AMalformedFirstScene",
                           kQuits,
                           R"({"name": "Splash", "roots": [)",
                           1,
                           {"client: the first scene \"Scenes/Splash\" failed to load: Scenes/Splash.json: malformed "
                            "JSON at byte 30"}},
                      Case{"AFirstSceneOfAnUnknownComponent",
                           kQuits,
                           R"({"name": "Splash", "roots": [{"name": "S", "components": [{"type": "Nope"}]}]})",
                           1,
                           {"client: the first scene \"Scenes/Splash\" failed to load: Scenes/Splash.json: "
                            "/roots/0/components/0/type: "
                            "unknown component type \"Nope\""}},
                      Case{"AnEntryModuleWhoseStartUpRaises",
                           "return { StartUp = function() error('no start here') end }",
                           nullptr,
                           1,
                           {"client: the client's start-up failed: ", "no start here"}},
                      Case{"NoEntryModule", nullptr, nullptr, 1, {"client: the client's start-up failed: "}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
