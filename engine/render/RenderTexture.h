// A texture a camera draws into instead of the screen: its size, the bits of its depth buffer and, once
// a camera has drawn into it, its RGBA32 pixels (row 0 at the bottom), made on first use so that the many
// targets nobody reads back weigh nothing. The active render target is what cameras without a texture
// of their own would leave alone and what Texture2D::ReadPixels reads (the screen when none is active).
// Shared like every asset (std::shared_ptr); destroyed, it reads null in the cameras, materials and
// widgets that still hold it (AssetPtr.h). Main thread only.
#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/content/Texture.h"
#include "engine/math/Color.h"

namespace engine {

class RenderTexture final : public Texture {
 public:
  static constexpr std::string_view AssetTypeName = "RenderTexture";

  // `depth` is 0 (no depth buffer), 16, 24 or 32. Throws std::invalid_argument for a size that is not
  // positive or any other depth.
  RenderTexture(int width, int height, int depth);
  ~RenderTexture() override;

  int depth() const { return m_depth; }

  // Kept as set: what a device's driver would be asked for.
  bool isPowerOfTwo = false;
  bool useMipMap = false;
  bool autoGenerateMips = true;
  int antiAliasing = 1;

  // The pixels, made (transparent black) on first use; empty once destroyed.
  std::span<Color32> Pixels();
  // Frees the pixels now; the next draw makes them again.
  void Release();

  // Null: the screen.
  static std::shared_ptr<RenderTexture> active();
  // Kept weakly: a target freed or destroyed while active leaves the screen active.
  static void SetActive(std::shared_ptr<RenderTexture> texture);

  // Render textures made and neither destroyed nor freed yet.
  static int liveCount();

 protected:
  void DestroyNow() override;

 private:
  int m_depth;
  std::vector<Color32> m_pixels;
  bool m_counted = true;
};

}  // namespace engine
