#include "engine/render/RenderTexture.h"

#include <stdexcept>
#include <string>

namespace engine {
namespace {

int CheckedSide(int side, int width, int height) {
  if (width <= 0 || height <= 0)
    throw std::invalid_argument("RenderTexture: size " + std::to_string(width) + "x" + std::to_string(height) +
                                " is not positive");
  return side;
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth)
    : Texture(CheckedSide(width, width, height), height), m_depth(depth) {
  if (depth != 0 && depth != 16 && depth != 24 && depth != 32)
    throw std::invalid_argument("RenderTexture: a depth buffer of " + std::to_string(depth) +
                                " bits; it has 0, 16, 24 or 32");
}

RenderTexture::~RenderTexture() = default;

}  // namespace engine
