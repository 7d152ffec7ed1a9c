/*
 * Manages a render target's pixel memory, which is allocated on first request, together with a
 * count of live textures and a weak reference to the active one.
 */
#include "engine/render/RenderTexture.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/render/RenderTarget.h"

namespace engine {
namespace {

// Runs in the initialiser list so that a bad size throws before the Texture base is built; 0x64 is
// refused.
int CheckedSide(int side, int width, int height) {
  if (width <= 0 || height <= 0)
    throw std::invalid_argument("RenderTexture: size " + std::to_string(width) + "x" + std::to_string(height) +
                                " is not positive");
  return side;
}

int g_liveCount = 0;
std::weak_ptr<RenderTexture> g_active;

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth)
    : Texture(CheckedSide(width, width, height), height), m_depth(depth) {
  if (depth != 0 && depth != 16 && depth != 24 && depth != 32)
    throw std::invalid_argument("RenderTexture: a depth buffer of " + std::to_string(depth) +
                                " bits; it has 0, 16, 24 or 32");
  // Counted only after the depth check: a throwing constructor runs no destructor to undo it.
  ++g_liveCount;
}

RenderTexture::~RenderTexture() {
  if (m_counted) --g_liveCount;
}

std::span<Color32> RenderTexture::Pixels() {
  if (m_pixels.empty() && IsAlive())
    m_pixels.assign(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), Color32(0, 0, 0, 0));
  return m_pixels;
}

void RenderTexture::Release() {
  m_pixels.clear();
  m_pixels.shrink_to_fit();
}

void RenderTexture::DestroyNow() {
  Texture::DestroyNow();
  Release();
  if (m_counted) --g_liveCount;
  // Clearing the flag keeps the destructor from subtracting the same texture twice.
  m_counted = false;
}

std::shared_ptr<RenderTexture> RenderTexture::active() {
  std::shared_ptr<RenderTexture> texture = g_active.lock();
  // A destroyed texture may still be held by others, so lock() alone is not enough.
  return texture && texture->IsAlive() ? texture : nullptr;
}

void RenderTexture::SetActive(std::shared_ptr<RenderTexture> texture) {
  detail::InstallPixelSource();
  g_active = std::move(texture);
}

int RenderTexture::liveCount() { return g_liveCount; }

}  // namespace engine
