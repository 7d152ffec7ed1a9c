// What every texture has, whether its pixels come from a file (Texture2D) or a camera draws into it
// (RenderTexture): a size. Materials and widgets hold textures through this base, so they take either.
// Assets are shared: hand them out as std::shared_ptr. Main thread once handed out.
#pragma once

#include "engine/core/Object.h"

namespace engine {

// How a texture is sampled between its pixels, and beyond its edges. Headless, both are kept as set.
enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };

class Texture : public Object {
 public:
  ~Texture() override;

  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;

  int width() const { return m_width; }
  int height() const { return m_height; }

 protected:
  // The subclass checks the size before it gets here.
  Texture(int width, int height) : m_width(width), m_height(height) {}

  int m_width;
  int m_height;
};

}  // namespace engine
