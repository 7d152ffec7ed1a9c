// Screen capture to a file: renders the screen (every enabled camera without a target texture, in depth
// order, over opaque black), reads it back, encodes it as PNG and writes it. GUI calls are recorded, not
// drawn, so a capture holds no GUI. Main thread only.
#pragma once

#include <filesystem>
#include <memory>

namespace engine {

class Texture2D;

class ScreenCapture {
 public:
  // At the end of this frame's GUI pass (at once outside a frame). Several captures asked for in one
  // frame are written in the order they were asked for.
  static void CaptureScreenshot(std::filesystem::path path);

  // Now. False, logged with the path and the reason, when the file cannot be written.
  static bool WriteScreenshot(const std::filesystem::path& path);

  // The screen as the cameras draw it now, as a new texture of the screen's size.
  static std::shared_ptr<Texture2D> CaptureScreenshotAsTexture();
};

}  // namespace engine
