#include "engine/content/Texture2D.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <stdexcept>
#include <type_traits>

#include "engine/content/StbImage.h"
#include "engine/core/Debug.h"

namespace engine {
namespace {

static_assert(sizeof(Color32) == 4 && std::is_trivially_copyable_v<Color32>,
              "Color32 must be four plain bytes to move pixels to and from image files");

thread_local std::string t_lastDecodeError;

// Textures are built on loader threads too.
std::atomic<int> g_liveCount{0};

Texture2D::PixelSource (*g_pixelSource)() = nullptr;

}  // namespace

Texture2D::Texture2D(int width, int height) : Texture(width, height) {
  if (width <= 0 || height <= 0)
    throw std::invalid_argument("Texture2D: size " + std::to_string(width) + "x" + std::to_string(height) +
                                " is not positive");
  m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color32(0, 0, 0, 0));
  ++g_liveCount;
}

Texture2D::~Texture2D() {
  if (m_counted) --g_liveCount;
}

void Texture2D::DestroyNow() {
  Texture::DestroyNow();
  m_pixels.clear();
  m_pixels.shrink_to_fit();
  if (m_counted) --g_liveCount;
  m_counted = false;
}

int Texture2D::liveCount() { return g_liveCount.load(); }

void Texture2D::SetPixelSource(PixelSource (*source)()) { g_pixelSource = source; }

void Texture2D::ReadPixels(Rect source, int destX, int destY) {
  const PixelSource target = g_pixelSource ? g_pixelSource() : PixelSource{};
  const int sourceX = static_cast<int>(source.x);
  const int sourceY = static_cast<int>(source.y);
  const int width = static_cast<int>(source.width);
  const int height = static_cast<int>(source.height);
  // The overlap of the source with the target, shifted onto this texture, clipped to it.
  const int x0 = std::max({sourceX, 0, sourceX - destX});
  const int y0 = std::max({sourceY, 0, sourceY - destY});
  const int x1 = std::min({sourceX + width, target.width, sourceX - destX + m_width});
  const int y1 = std::min({sourceY + height, target.height, sourceY - destY + m_height});
  if (!target.pixels || m_pixels.empty() || x0 >= x1 || y0 >= y1) {
    Debug::LogError("Texture2D.ReadPixels: (" + std::to_string(sourceX) + ", " + std::to_string(sourceY) + ") " +
                    std::to_string(width) + "x" + std::to_string(height) + " to (" + std::to_string(destX) + ", " +
                    std::to_string(destY) + ") reads nothing of a " + std::to_string(target.width) + "x" +
                    std::to_string(target.height) + " target into a " + std::to_string(m_width) + "x" +
                    std::to_string(m_height) + " texture");
    return;
  }
  const auto span = static_cast<std::size_t>(x1 - x0);
  for (int y = y0; y < y1; ++y) {
    const Color32* from = target.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(target.width) +
                          static_cast<std::size_t>(x0);
    Color32* to = &m_pixels[static_cast<std::size_t>(y - sourceY + destY) * static_cast<std::size_t>(m_width) +
                            static_cast<std::size_t>(x0 - sourceX + destX)];
    std::memcpy(to, from, span * sizeof(Color32));
  }
}

void Texture2D::SetPixels32(std::span<const Color32> pixels) {
  if (pixels.size() != m_pixels.size())
    throw std::invalid_argument("Texture2D.SetPixels32: " + std::to_string(pixels.size()) + " pixels for a " +
                                std::to_string(m_width) + "x" + std::to_string(m_height) + " texture");
  std::copy(pixels.begin(), pixels.end(), m_pixels.begin());
}

std::size_t Texture2D::Index(int x, int y) const {
  if (m_pixels.empty()) throw std::out_of_range("Texture2D '" + name() + "': destroyed, it has no pixels");
  if (x < 0 || y < 0 || x >= m_width || y >= m_height)
    throw std::out_of_range("Texture2D: pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the " +
                            std::to_string(m_width) + "x" + std::to_string(m_height) + " texture");
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x);
}

Color32 Texture2D::GetPixel32(int x, int y) const { return m_pixels[Index(x, y)]; }

void Texture2D::SetPixel32(int x, int y, Color32 color) { m_pixels[Index(x, y)] = color; }

bool Texture2D::LoadImage(std::span<const std::uint8_t> data) {
  detail::DecodedImage image;
  if (!detail::DecodeImage(data, MaxDecodedSide, image, t_lastDecodeError)) return false;
  t_lastDecodeError.clear();

  const auto width = static_cast<std::size_t>(image.width);
  const auto height = static_cast<std::size_t>(image.height);
  std::vector<Color32> pixels(width * height);
  for (std::size_t row = 0; row < height; ++row)
    std::memcpy(&pixels[(height - 1 - row) * width], &image.rgba[row * width * 4], width * 4);
  m_width = image.width;
  m_height = image.height;
  m_pixels = std::move(pixels);
  return true;
}

std::string Texture2D::LastDecodeError() { return t_lastDecodeError; }

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
  if (m_pixels.empty()) return {};
  const auto width = static_cast<std::size_t>(m_width);
  const auto height = static_cast<std::size_t>(m_height);
  std::vector<std::uint8_t> rgba(width * height * 4);
  for (std::size_t row = 0; row < height; ++row)
    std::memcpy(&rgba[row * width * 4], &m_pixels[(height - 1 - row) * width], width * 4);
  return detail::EncodePng(rgba.data(), m_width, m_height);
}

}  // namespace engine
