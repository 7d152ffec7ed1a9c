// The engine's screen capture to a file (ScreenCapture::WriteScreenshot: render the screen's camera with
// its grey clear and the red quad of alpha 0.5 over the left half of a 1280×720 frame, read it back,
// encode the PNG, write it), called directly. Peer: stbi_write_png_to_mem of the same pixels (the
// frame as the capture reads it, rows top first) plus writing its bytes to a file; the peer's file is
// checked to decode to the capture's pixels first. Goal: at most 1.25x the peer's time.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/content/Texture2D.h"
#include "engine/render/ScreenCapture.h"
#include "support/CaptureScene.h"
#include "support/Ratio.h"
#include "support/TempDataFolder.h"

// stb's in-memory PNG writer, built into the engine's content library; its header declares it only in
// the implementation part.
extern "C" unsigned char* stbi_write_png_to_mem(const unsigned char* pixels, int stride_bytes, int x, int y, int n,
                                                int* out_len);

namespace {

struct Setup {
  bench::CaptureScene* scene = nullptr;
  std::filesystem::path folder;
  // The frame, top row first, as an image file holds it.
  std::vector<std::uint8_t> rgba;
};

Setup& TheSetup() {
  static Setup setup;
  return setup;
}

bool PeerWrite(const std::filesystem::path& path, const std::vector<std::uint8_t>& rgba) {
  int length = 0;
  unsigned char* png = stbi_write_png_to_mem(rgba.data(), 1280 * 4, 1280, 720, 4, &length);
  if (!png) return false;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(png), length);
  file.close();
  std::free(png);
  return static_cast<bool>(file);
}

void BM_ScreenCapture(benchmark::State& state) {
  const auto path = TheSetup().folder / "capture.png";
  for (auto _ : state)
    if (!engine::ScreenCapture::WriteScreenshot(path)) state.SkipWithError("the capture failed");
}
BENCHMARK(BM_ScreenCapture)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(7);

void BM_EncodeAndWrite(benchmark::State& state) {
  const auto path = TheSetup().folder / "peer.png";
  for (auto _ : state)
    if (!PeerWrite(path, TheSetup().rgba)) state.SkipWithError("the write failed");
}
BENCHMARK(BM_EncodeAndWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(7);

std::vector<std::uint8_t> Decoded(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  engine::Texture2D texture(1, 1);
  if (!texture.LoadImage(bytes)) return {};
  std::vector<std::uint8_t> pixels(texture.GetPixels32().size() * 4);
  std::memcpy(pixels.data(), texture.GetPixels32().data(), pixels.size());
  return pixels;
}

}  // namespace

int main(int argc, char** argv) {
  RegisterFrameworkComponents();
  bench::CaptureScene scene;
  scene.camera().backgroundColor = engine::Color(0.5f, 0.5f, 0.5f, 1.0f);
  bench::TempDataFolder folder("bench-screenshot");
  Setup& setup = TheSetup();
  setup.scene = &scene;
  setup.folder = folder.path();
  // The peer's pixels are the screen the capture draws, turned into file row order.
  const auto screen = engine::ScreenCapture::CaptureScreenshotAsTexture();
  setup.rgba.resize(1280u * 720u * 4u);
  for (std::size_t row = 0; row < 720; ++row)
    std::memcpy(&setup.rgba[row * 1280 * 4], &screen->GetPixels32()[(719 - row) * 1280], 1280 * 4);
  if (!engine::ScreenCapture::WriteScreenshot(setup.folder / "capture.png") ||
      !PeerWrite(setup.folder / "peer.png", setup.rgba) ||
      Decoded(setup.folder / "capture.png") != Decoded(setup.folder / "peer.png") ||
      Decoded(setup.folder / "peer.png").empty()) {
    std::fprintf(stderr, "screenshot_vs_encode: the peer's image differs from the capture's\n");
    return 1;
  }
  return bench::RunWithRatio(argc, argv, "screenshot_vs_encode", "BM_ScreenCapture/repeats:7/real_time",
                             "BM_EncodeAndWrite/repeats:7/real_time");
}
