// Loading a built-in scene of 10,000 and of 20,000 roots (each with one child) from its JSON file and
// unloading it again by loading an empty scene in its place, a frame each, as the client does. The
// figure is its own peer: the 20,000-root cycle against the 10,000-root one, each checked first to
// build and destroy every root. Goal: at most 2.5x.
#include <fstream>
#include <string>

#include "engine/builtin/EngineContent.h"
#include "engine/core/Player.h"
#include "engine/core/SceneManager.h"
#include "support/Ratio.h"
#include "support/TempDataFolder.h"

namespace {

void WriteScene(const std::filesystem::path& file, int roots) {
  std::ofstream out(file, std::ios::binary);
  out << R"({"name": "Big", "roots": [)";
  for (int i = 0; i < roots; ++i)
    out << (i ? "," : "") << R"({"name": "r)" << i << R"(", "children": [{"name": "c"}]})";
  out << "]}";
}

// Loads `name` in place of every other scene and runs the frame that does it.
bool Load(engine::Player& player, const char* name) {
  if (!engine::SceneManager::LoadScene(name)) return false;
  player.RunFrame(0.02f);
  return true;
}

void BM_SceneLoadAndUnload(benchmark::State& state) {
  const int roots = static_cast<int>(state.range(0));
  bench::TempDataFolder data;
  std::filesystem::create_directories(data.path() / "Scenes");
  WriteScene(data.path() / "Scenes" / "Big.json", roots);
  std::ofstream(data.path() / "Scenes" / "Empty.json") << R"({"name": "Empty", "roots": []})";
  engine::Player player(data.PlayerOptions());
  engine::InstallBuiltinContent(player);

  // Every root built, then every one gone, before anything is timed.
  if (!Load(player, "Scenes/Big") || engine::SceneManager::GetSceneByName("Scenes/Big") == nullptr ||
      engine::SceneManager::GetSceneByName("Scenes/Big")->rootCount() != static_cast<size_t>(roots) ||
      !Load(player, "Scenes/Empty") || engine::SceneManager::GetSceneByName("Scenes/Big") != nullptr ||
      engine::SceneManager::sceneCount() != 1) {
    state.SkipWithError("the scene did not load and unload whole");
    return;
  }
  for (auto _ : state) {
    Load(player, "Scenes/Big");
    Load(player, "Scenes/Empty");
  }
}
BENCHMARK(BM_SceneLoadAndUnload)->Arg(10000)->Arg(20000)->Repetitions(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatio(argc, argv, "scene_unload_scaling", "BM_SceneLoadAndUnload/20000/repeats:5",
                             "BM_SceneLoadAndUnload/10000/repeats:5");
}
