/*
 * Turns image rows over between the file's top-first order and the bottom-first m_pixels, and
 * guards every pixel access with a size or range check. The code relies on m_pixels holding
 * exactly m_width × m_height entries, so whatever changes the size must replace the pixels with
 * it.
 */
#include "engine/content/Texture2D.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <type_traits>

#include "engine/content/StbImage.h"

namespace engine {
namespace {

// The row copies below move width * 4 raw bytes straight between Color32 and RGBA bytes, which
// padding or a non-trivial copy would break.
static_assert(sizeof(Color32) == 4 && std::is_trivially_copyable_v<Color32>,
              "Color32 must be four plain bytes to move pixels to and from image files");

// Per thread, so decodes running side by side do not overwrite one another's reason.
thread_local std::string t_lastDecodeError;

}  // namespace

Texture2D::Texture2D(int width, int height) : Texture(width, height) {
  if (width <= 0 || height <= 0)
    throw std::invalid_argument("Texture2D: size " + std::to_string(width) + "x" + std::to_string(height) +
                                " is not positive");
  // Widened before multiplying: 65536 × 65536 would overflow an int.
  m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color32(0, 0, 0, 0));
}

void Texture2D::SetPixels32(std::span<const Color32> pixels) {
  if (pixels.size() != m_pixels.size())
    throw std::invalid_argument("Texture2D.SetPixels32: " + std::to_string(pixels.size()) + " pixels for a " +
                                std::to_string(m_width) + "x" + std::to_string(m_height) + " texture");
  std::copy(pixels.begin(), pixels.end(), m_pixels.begin());
}

// Row-major from the bottom: in a 4 × 3 texture, (1, 2) gives 2 * 4 + 1 = 9. Negative coordinates
// are refused before the casts, which would turn them into huge indices.
std::size_t Texture2D::Index(int x, int y) const {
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
  // Filled apart from the texture, so a failed allocation leaves the old size and pixels in place.
  std::vector<Color32> pixels(width * height);
  // With height 3, file row 0 lands in row 2, row 1 stays and row 2 lands in row 0.
  for (std::size_t row = 0; row < height; ++row)
    std::memcpy(&pixels[(height - 1 - row) * width], &image.rgba[row * width * 4], width * 4);
  m_width = image.width;
  m_height = image.height;
  m_pixels = std::move(pixels);
  return true;
}

std::string Texture2D::LastDecodeError() { return t_lastDecodeError; }

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
  const auto width = static_cast<std::size_t>(m_width);
  const auto height = static_cast<std::size_t>(m_height);
  std::vector<std::uint8_t> rgba(width * height * 4);
  for (std::size_t row = 0; row < height; ++row)
    std::memcpy(&rgba[row * width * 4], &m_pixels[(height - 1 - row) * width], width * 4);
  return detail::EncodePng(rgba.data(), m_width, m_height);
}

}  // namespace engine
