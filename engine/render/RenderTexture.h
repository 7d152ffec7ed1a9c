// A texture a camera draws into instead of the screen: its size and the bits of its depth buffer.
// Headless it holds no pixels; what matters to the code around it is which camera targets it and which
// widget or material shows it. Shared like every asset (std::shared_ptr). Main thread only.
#pragma once

#include <string_view>

#include "engine/content/Texture.h"

namespace engine {

class RenderTexture final : public Texture {
 public:
  static constexpr std::string_view AssetTypeName = "RenderTexture";

  // `depth` is 0 (no depth buffer), 16, 24 or 32. Throws std::invalid_argument for a size that is not
  // positive or any other depth.
  RenderTexture(int width, int height, int depth);
  ~RenderTexture() override;

  int depth() const { return m_depth; }

 private:
  int m_depth;
};

}  // namespace engine
