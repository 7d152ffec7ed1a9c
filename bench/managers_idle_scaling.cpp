// One frame with one physics step of the loader manager and the data-creater manager holding W
// finished workers and creaters with nothing waiting, at W = 10,000 and 20,000: its own peer, the cost
// at 2W against the cost at W. The setup checks that every load finished and every request was answered
// before the timing starts, and the run that no idle step answered anything. Goal: 20,000 cost at most
// 2.5x 10,000.
#include <any>
#include <memory>
#include <string>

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

void BM_IdleManagers(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  bench::TempDataFolder data;
  engine::Player player(data.PlayerOptions());
  // Every load logs its path: quiet, so that the console is not what is measured.
  GameCommon::DebugTools::DebugHelper::m_debug = false;
  long answered = 0;
  const auto answer = [&answered](std::shared_ptr<ResourceCreater>, std::any) { ++answered; };
  // Paths with no resource behind them finish at their first look, which keeps the setup short.
  for (int i = 0; i < count; ++i)
    ResourceSystem::CreateResource<ResourceCreater, ResourceLoader>("Idle/" + std::to_string(i), nullptr, answer,
                                                                    std::any());
  for (int frame = 0; frame < 16 && answered < count; ++frame) player.RunFrame(0.02f);
  if (answered != count || LoaderManager::Instance()->ActiveCount() != static_cast<size_t>(count) ||
      DataCreaterManager::Instance()->CreaterCount() != static_cast<size_t>(count)) {
    state.SkipWithError("the managers did not settle with every load finished and every request answered");
    return;
  }
  for (auto _ : state) player.RunFrame(0.02f);
  if (answered != count) state.SkipWithError("an idle step answered something");
  engine::Object::DestroyImmediate(DataCreaterManager::Instance()->gameObject());
  engine::Object::DestroyImmediate(LoaderManager::Instance()->gameObject());
}
BENCHMARK(BM_IdleManagers)->Arg(10000)->Arg(20000)->Repetitions(5)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatio(argc, argv, "managers_idle_scaling", "BM_IdleManagers/20000/repeats:5",
                             "BM_IdleManagers/10000/repeats:5");
}
