// The frame exporter's per-pixel pass (ParticleExporterPro::ComposePixels through the textures' spans,
// `gt` Black, once with `cc` Red and once with All) over the black and white captures of a red quad of
// alpha 0.5 on the left half of a 1280×720 frame, both captures and the output texture made before
// timing. Peer: a bare loop over three RGBA8 byte buffers holding the same captures, computing the same
// alpha and clamped colour; the two are checked to give the same bytes first. Goal: at most 1.5x the
// peer's time.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "framework/core/ParticleExporterPro.h"
#include "support/CaptureScene.h"
#include "support/Ratio.h"

namespace {

using CompareColor = ParticleExporterPro::CompareColor;
using GetType = ParticleExporterPro::GetType;

struct Captures {
  std::shared_ptr<engine::Texture2D> black;
  std::shared_ptr<engine::Texture2D> white;
  std::shared_ptr<engine::Texture2D> output;
  std::vector<std::uint8_t> blackBytes;
  std::vector<std::uint8_t> whiteBytes;
  std::vector<std::uint8_t> outputBytes;
};

Captures& TheCaptures() {
  static Captures captures;
  return captures;
}

// The peer: one pass of plain arithmetic over byte buffers.
void BareLoop(const std::uint8_t* black, const std::uint8_t* white, std::uint8_t* out, std::size_t pixels, bool all) {
  for (std::size_t i = 0; i < pixels; ++i) {
    const std::uint8_t* b = black + 4 * i;
    const std::uint8_t* w = white + 4 * i;
    std::uint8_t* o = out + 4 * i;
    const int d = all ? (w[0] - b[0]) + (w[1] - b[1]) + (w[2] - b[2]) : w[0] - b[0];
    float a = 1.0f - static_cast<float>(d) * (all ? 1.0f / 765.0f : 1.0f / 255.0f);
    a = a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a);
    if (a == 0.0f) {
      o[0] = o[1] = o[2] = o[3] = 0;
      continue;
    }
    const float s = 1.0f / a;
    for (int c = 0; c < 3; ++c) o[c] = static_cast<std::uint8_t>(std::min(b[c] * s, 255.0f) + 0.5f);
    o[3] = static_cast<std::uint8_t>(a * 255.0f + 0.5f);
  }
}

void BM_ExporterPixels(benchmark::State& state) {
  Captures& captures = TheCaptures();
  for (auto _ : state) {
    ParticleExporterPro::ComposePixels(captures.black->GetPixels32(), captures.white->GetPixels32(),
                                       captures.output->Pixels(), CompareColor::Red, GetType::Black);
    ParticleExporterPro::ComposePixels(captures.black->GetPixels32(), captures.white->GetPixels32(),
                                       captures.output->Pixels(), CompareColor::All, GetType::Black);
    benchmark::DoNotOptimize(captures.output->Pixels().data());
  }
}
BENCHMARK(BM_ExporterPixels)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9);

void BM_BareLoop(benchmark::State& state) {
  Captures& captures = TheCaptures();
  const std::size_t pixels = captures.blackBytes.size() / 4;
  for (auto _ : state) {
    BareLoop(captures.blackBytes.data(), captures.whiteBytes.data(), captures.outputBytes.data(), pixels, false);
    BareLoop(captures.blackBytes.data(), captures.whiteBytes.data(), captures.outputBytes.data(), pixels, true);
    benchmark::DoNotOptimize(captures.outputBytes.data());
  }
}
BENCHMARK(BM_BareLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9);

std::vector<std::uint8_t> Bytes(const engine::Texture2D& texture) {
  std::vector<std::uint8_t> bytes(texture.GetPixels32().size() * 4);
  std::memcpy(bytes.data(), texture.GetPixels32().data(), bytes.size());
  return bytes;
}

// Both sides give the same bytes for both comparisons.
bool Agree(Captures& captures) {
  const std::size_t pixels = captures.blackBytes.size() / 4;
  for (const bool all : {false, true}) {
    ParticleExporterPro::ComposePixels(captures.black->GetPixels32(), captures.white->GetPixels32(),
                                       captures.output->Pixels(), all ? CompareColor::All : CompareColor::Red,
                                       GetType::Black);
    BareLoop(captures.blackBytes.data(), captures.whiteBytes.data(), captures.outputBytes.data(), pixels, all);
    if (Bytes(*captures.output) != captures.outputBytes) {
      std::fprintf(stderr, "exporter_pixels_vs_loop: the peer disagrees (cc %s)\n", all ? "All" : "Red");
      return false;
    }
  }
  // The quad's half shows as red at half alpha, the rest as transparent black.
  const engine::Color32 quad = captures.output->GetPixel32(100, 360);
  const engine::Color32 clear = captures.output->GetPixel32(1000, 360);
  if (quad.r != 255 || quad.a < 127 || quad.a > 129 || clear.a != 0) {
    std::fprintf(stderr, "exporter_pixels_vs_loop: the captures are not the quad's\n");
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  RegisterFrameworkComponents();
  bench::CaptureScene scene;
  Captures& captures = TheCaptures();
  captures.black = scene.Capture(engine::Color::black);
  captures.white = scene.Capture(engine::Color::white);
  captures.output = std::make_shared<engine::Texture2D>(1280, 720);
  captures.blackBytes = Bytes(*captures.black);
  captures.whiteBytes = Bytes(*captures.white);
  captures.outputBytes.assign(captures.blackBytes.size(), 0);
  if (!Agree(captures)) return 1;
  const int status = bench::RunWithRatio(argc, argv, "exporter_pixels_vs_loop", "BM_ExporterPixels/repeats:9/real_time",
                                         "BM_BareLoop/repeats:9/real_time");
  captures = Captures{};
  return status;
}
