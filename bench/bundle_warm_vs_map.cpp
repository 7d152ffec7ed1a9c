// With StopAssetsLoad done and one count held on a bundle with three dependencies, a LoadMainAsset and
// Unload pair, against the same number of unordered_map finds and count updates (eight) with the same
// name normalisation, in the same run.
// Fair: the same lookups and counts, one thread, nothing opened on either side. Goal: at most 3x the map.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/resources/AssetBundleManager.h"
#include "support/BundleContent.h"
#include "support/Ratio.h"

namespace {

constexpr const char* kMain = "ui/bag";
const std::vector<std::string> kDependencies = {"dep/a", "dep/b", "dep/c"};

const bench::BundleContent& Content() {
  static const bench::BundleContent content("bundle-warm-bench", kMain, kDependencies);
  return content;
}

void BM_WarmLoadAndUnload(benchmark::State& state) {
  bench::StartedManager started(Content());
  AssetBundleManager& manager = *started.manager;
  const std::shared_ptr<engine::Object> held = manager.LoadMainAsset(kMain);
  if (!held) {
    state.SkipWithError("LoadMainAsset failed");
    return;
  }
  for (auto _ : state) {
    std::shared_ptr<engine::Object> asset = manager.LoadMainAsset(kMain);
    benchmark::DoNotOptimize(asset.get());
    manager.Unload(kMain, true);
  }
}
BENCHMARK(BM_WarmLoadAndUnload)->Repetitions(5);

void BM_MapFindsAndCounts(benchmark::State& state) {
  std::unordered_map<std::string, int> counts{{kMain, 1}};
  for (const std::string& name : kDependencies) counts.emplace(name, 1);
  for (auto _ : state) {
    // A load: the requested name normalised, then the name and each dependency counted up.
    ++counts.find(AssetBundleManager::NormalizeBundleName(kMain))->second;
    for (const std::string& name : kDependencies) ++counts.find(name)->second;
    // An unload: the same, counted down.
    --counts.find(AssetBundleManager::NormalizeBundleName(kMain))->second;
    for (const std::string& name : kDependencies) --counts.find(name)->second;
    benchmark::DoNotOptimize(counts);
  }
}
BENCHMARK(BM_MapFindsAndCounts)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatio(argc, argv, "bundle_warm_vs_map", "BM_WarmLoadAndUnload/repeats:5",
                             "BM_MapFindsAndCounts/repeats:5");
}
