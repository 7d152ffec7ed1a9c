// A cold LoadMainAsset of a bundle with ten dependencies (eleven archives opened, each index read,
// the main asset loaded, then all of it released again), against libzip opening the same eleven
// archives and reading the same entries, in the same run.
// Fair: the same files and entries, one thread; ours also keeps its counts, caches and dependency order.
// Goal: at most 1.3x libzip.
#include <zip.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/BundleFormat.h"
#include "framework/resources/AssetBundleManager.h"
#include "support/BundleContent.h"
#include "support/Ratio.h"

namespace {

constexpr const char* kMain = "ui/main";

const bench::BundleContent& Content() {
  static const bench::BundleContent content(
      "bundle-cold-bench", kMain,
      {"dep/d0", "dep/d1", "dep/d2", "dep/d3", "dep/d4", "dep/d5", "dep/d6", "dep/d7", "dep/d8", "dep/d9"});
  return content;
}

void BM_ColdLoadMainAsset(benchmark::State& state) {
  bench::StartedManager started(Content());
  AssetBundleManager& manager = *started.manager;
  for (auto _ : state) {
    std::shared_ptr<engine::Object> asset = manager.LoadMainAsset(kMain);
    if (!asset) {
      state.SkipWithError("LoadMainAsset failed");
      break;
    }
    benchmark::DoNotOptimize(asset.get());
    asset.reset();
    manager.Unload(kMain, true);
  }
}
BENCHMARK(BM_ColdLoadMainAsset)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void ReadEntry(zip_t* archive, const std::string& entry, std::vector<std::uint8_t>& buffer) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat(archive, entry.c_str(), 0, &stat) != 0) throw std::runtime_error("no entry " + entry);
  zip_file_t* file = zip_fopen_index(archive, stat.index, 0);
  buffer.resize(static_cast<size_t>(stat.size));
  zip_uint64_t done = 0;
  while (done < stat.size) {
    const zip_int64_t got = zip_fread(file, buffer.data() + done, stat.size - done);
    if (got <= 0) throw std::runtime_error("cannot read " + entry);
    done += static_cast<zip_uint64_t>(got);
  }
  zip_fclose(file);
}

void BM_RawLibzip(benchmark::State& state) {
  std::vector<std::string> files;
  for (const bundlepack::PackedBundle& bundle : Content().result().bundles) files.push_back(bundle.file.string());
  const std::string index(engine::bundle::kIndexEntry);
  const std::string mainAsset = std::string(kMain) + ".txt";
  std::vector<std::uint8_t> buffer;
  for (auto _ : state) {
    for (const std::string& file : files) {
      int error = 0;
      zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY, &error);
      if (!archive) {
        state.SkipWithError("zip_open failed");
        return;
      }
      ReadEntry(archive, index, buffer);
      if (file.ends_with(kMain)) ReadEntry(archive, mainAsset, buffer);
      benchmark::DoNotOptimize(buffer.data());
      zip_discard(archive);
    }
  }
}
BENCHMARK(BM_RawLibzip)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatio(argc, argv, "bundle_cold_vs_libzip", "BM_ColdLoadMainAsset/repeats:5",
                             "BM_RawLibzip/repeats:5");
}
