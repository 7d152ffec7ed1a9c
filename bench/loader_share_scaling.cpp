// N requests through ResourceSystem::CreateResource for one built-in path in one frame, timed from the
// first request until the data-creater manager has answered them all after the path's single load, at
// N = 10,000 and 20,000: its own peer, the cost at 2N against the cost at N. Each iteration starts from
// new managers; a run in which a second load starts, or a request is not answered exactly once, fails.
// Goal: 20,000 requests cost at most 2.5x 10,000.
#include <any>
#include <fstream>
#include <memory>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "framework/core/DebugHelper.h"
#include "framework/resources/DataCreaterManager.h"
#include "framework/resources/LoaderManager.h"
#include "framework/resources/ResourceCreaters.h"
#include "framework/resources/ResourceSystem.h"
#include "support/Ratio.h"
#include "support/TempDataFolder.h"

namespace {

using GameCommon::ResLoader::DataCreaterManager;
using GameCommon::ResLoader::LoaderManager;
using GameCommon::ResLoader::ResourceCreater;
using GameCommon::ResLoader::ResourceLoader;
using GameCommon::ResLoader::ResourceSystem;

void DropManagers() {
  if (auto* creaters = DataCreaterManager::Current()) engine::Object::DestroyImmediate(creaters->gameObject());
  if (auto* loaders = LoaderManager::Current()) engine::Object::DestroyImmediate(loaders->gameObject());
}

void BM_ShareOneLoad(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  bench::TempDataFolder data;
  std::filesystem::create_directories(data.path() / "Resources" / "Units");
  std::ofstream(data.path() / "Resources" / "Units" / "Crystal.prefab") << R"({"name": "Crystal"})";
  engine::Player player(data.PlayerOptions());
  // Every load logs its path: quiet, so that the console is not what is measured.
  GameCommon::DebugTools::DebugHelper::m_debug = false;
  long answered = 0;
  const auto success = [&answered](std::shared_ptr<ResourceCreater>, std::any) { ++answered; };
  for (auto _ : state) {
    state.PauseTiming();
    DropManagers();
    answered = 0;
    state.ResumeTiming();
    {
      engine::ResourceLoadHold hold;
      for (int i = 0; i < count; ++i)
        ResourceSystem::CreateResource<ResourceCreater, ResourceLoader>("Units/Crystal", success, nullptr, std::any());
      if (hold.heldCount() != 1) {
        state.SkipWithError("the requests started more than one load");
        break;
      }
    }
    for (int frame = 0; frame < 16 && answered < count; ++frame) player.RunFrame(0.02f);
    if (answered != count) {
      state.SkipWithError("not every request was answered exactly once");
      break;
    }
  }
  DropManagers();
}
BENCHMARK(BM_ShareOneLoad)->Arg(10000)->Arg(20000)->Repetitions(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatio(argc, argv, "loader_share_scaling", "BM_ShareOneLoad/20000/repeats:5",
                             "BM_ShareOneLoad/10000/repeats:5");
}
