/*
 * Turns what the cameras see into PNG files, either at once or by queueing paths until the GUI
 * pass hook runs. Both ways end in WriteScreenshot, which renders afresh, reads the screen into a
 * temporary texture, encodes it and writes the file. The queue of paths is shared by
 * CaptureScreenshot, the hook that writes it and the shutdown hook that drops it.
 */
#include "engine/render/ScreenCapture.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/Texture2D.h"
#include "engine/core/Debug.h"
#include "engine/core/Player.h"
#include "engine/core/Ref.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderTexture.h"

namespace engine {
namespace {

std::vector<std::filesystem::path>& Pending() {
  static std::vector<std::filesystem::path> pending;
  return pending;
}

// Its address, not its value, identifies both hooks that CaptureScreenshot registers.
const char kHookKey = 0;

void WritePending() {
  // The list is taken out first, so a capture requested while these are written joins a fresh list
  // instead of upsetting the loop; a run with nothing queued writes nothing.
  std::vector<std::filesystem::path> paths = std::move(Pending());
  Pending().clear();
  for (const auto& path : paths) ScreenCapture::WriteScreenshot(path);
}

void Forget() { Pending().clear(); }

void RenderScreen() {
  detail::ClearScreen();
  std::vector<Camera*> cameras = Camera::allCameras();
  std::erase_if(cameras, [](const Camera* camera) { return camera->targetTexture() != nullptr; });
  // Cameras of equal depth keep the order allCameras gave them.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  for (Camera* camera : cameras) camera->Render();
}

}  // namespace

void ScreenCapture::CaptureScreenshot(std::filesystem::path path) {
  const Player* player = Player::Current();
  if (!player || !player->IsInFrame()) {
    WriteScreenshot(path);
    return;
  }
  Player::AddGuiPassHook(&kHookKey, nullptr, &WritePending);
  Player::AddShutdownHook(&kHookKey, &Forget);
  Pending().push_back(std::move(path));
}

std::shared_ptr<Texture2D> ScreenCapture::CaptureScreenshotAsTexture() {
  RenderScreen();
  auto texture = std::make_shared<Texture2D>(Screen::width(), Screen::height());
  // The screen, whatever target is active.
  const std::shared_ptr<RenderTexture> active = RenderTexture::active();
  RenderTexture::SetActive(nullptr);
  texture->ReadPixels(Rect(0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())), 0,
                      0);
  RenderTexture::SetActive(active);
  return texture;
}

bool ScreenCapture::WriteScreenshot(const std::filesystem::path& path) {
  const std::shared_ptr<Texture2D> texture = CaptureScreenshotAsTexture();
  const std::vector<std::uint8_t> png = texture->EncodeToPNG();
  Object::DestroyImmediate(texture.get());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // Closing flushes, so a write that fails only then, or a file that never opened, is caught by
  // the check below.
  file.close();
  if (!file || png.empty()) {
    Debug::LogError("ScreenCapture: could not write the screenshot " + path.string());
    return false;
  }
  return true;
}

}  // namespace engine
