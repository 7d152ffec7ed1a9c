// Sound-effect churn on the virtual clock at dt 0.02 s (one fixed step a frame): before each frame,
// N / 20 AudioPlayHelper.PlaySFX calls for one cached built-in clip of 0.39 s, so that each player lives
// 21 frames and as many end as start. After 50 frames of warm-up, 200 whole frames are timed, at
// N = 2,000 and 4,000: its own peer, the cost at 2N against the cost at N. A run in which the live
// players do not hold steady at 21 frames' worth, or the clip is loaded more than once, fails.
// Goal: N = 4,000 costs at most 2.3x N = 2,000.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Player.h"
#include "framework/core/DebugHelper.h"
#include "framework/presentation/AudioManager.h"
#include "framework/presentation/AudioPlayHelper.h"
#include "framework/resources/DataCreaterManager.h"
#include "framework/resources/ResourceSystem.h"
#include "support/Ratio.h"
#include "support/TempDataFolder.h"

namespace {

using GameCommon::AudioPlay::AudioManager;

// 16-bit mono PCM silence.
void WriteWav(const std::filesystem::path& path, std::uint32_t frequency, std::uint32_t frames) {
  std::vector<std::uint8_t> out;
  const auto put = [&out](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  const auto tag = [&out](const char* text) { out.insert(out.end(), text, text + 4); };
  tag("RIFF");
  put(36 + frames * 2, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);
  put(1, 2);
  put(frequency, 4);
  put(frequency * 2, 4);
  put(2, 2);
  put(16, 2);
  tag("data");
  put(frames * 2, 4);
  out.resize(out.size() + frames * 2, 0);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
}

void Frame(engine::Player& player, int calls) {
  for (int i = 0; i < calls; ++i) AudioPlayHelper::PlaySFX("click");
  player.RunFrame(0.02f);
}

void BM_SfxChurn(benchmark::State& state) {
  const int perFrame = static_cast<int>(state.range(0)) / 20;
  bench::TempDataFolder data;
  std::filesystem::create_directories(data.path() / "Resources" / "Sounds");
  WriteWav(data.path() / "Resources" / "Sounds" / "Click.wav", 100, 39);
  std::ofstream(data.path() / "Resources" / "ResourcePathList.xml")
      << R"(<root><e head="click" value="Sounds/Click" type="1"/></root>)";
  engine::Player player(data.PlayerOptions());
  GameCommon::DebugTools::DebugHelper::m_debug = false;
  if (!GameCommon::ResLoader::ResourceSystem::Init(nullptr)) {
    state.SkipWithError("the path table did not load");
    return;
  }
  // A player lives through 21 frames: the one its clip comes in and 20 of play; the last frame's
  // batch has ended by the frame's end, so 20 batches are alive between frames.
  const size_t steady = static_cast<size_t>(perFrame) * 20;
  for (auto _ : state) {
    state.PauseTiming();
    AudioManager::Instance()->ClearSFX();
    for (int frame = 0; frame < 50; ++frame) Frame(player, perFrame);
    const size_t before = AudioManager::Instance()->SfxCount();
    state.ResumeTiming();
    for (int frame = 0; frame < 200; ++frame) Frame(player, perFrame);
    state.PauseTiming();
    const size_t after = AudioManager::Instance()->SfxCount();
    if (before != steady || after != steady) {
      state.SkipWithError(("live players " + std::to_string(before) + " then " + std::to_string(after) + ", not " +
                           std::to_string(steady))
                              .c_str());
      break;
    }
    if (GameCommon::ResLoader::DataCreaterManager::Instance()->CreaterCount() != 1) {
      state.SkipWithError("the clip was not loaded once and shared");
      break;
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SfxChurn)->Arg(2000)->Arg(4000)->Repetitions(5)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatio(argc, argv, "sfx_churn_scaling", "BM_SfxChurn/4000/iterations:1/repeats:5",
                             "BM_SfxChurn/2000/iterations:1/repeats:5");
}
