// A 2D texture asset held in memory as RGBA32 pixels, as a headless run has no GPU to upload to.
// Row 0 is the bottom row, the way texture coordinates count; decoding and encoding turn the rows of
// an image file (top row first) around. Assets are shared: hand them out as std::shared_ptr.
// A texture may be built and decoded on any thread; once handed to the main thread it belongs there.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Texture.h"
#include "engine/math/Color.h"

namespace engine {

enum class TextureFormat { RGBA32 };

class Texture2D : public Texture {
 public:
  static constexpr std::string_view AssetTypeName = "Texture2D";
  std::string_view GetTypeName() const override { return AssetTypeName; }

  // Transparent black. Throws std::invalid_argument unless both sides are positive.
  Texture2D(int width, int height);

  TextureFormat format() const { return TextureFormat::RGBA32; }

  // width × height pixels, row by row from the bottom.
  const std::vector<Color32>& GetPixels32() const { return m_pixels; }
  // Throws std::invalid_argument when `pixels` is not width × height long; the texture is then unchanged.
  void SetPixels32(std::span<const Color32> pixels);
  // Throws std::out_of_range outside the texture.
  Color32 GetPixel32(int x, int y) const;
  void SetPixel32(int x, int y, Color32 color);

  // Decodes a PNG or JPEG file's bytes and takes the image's size and pixels. False, with the texture
  // unchanged, when the bytes are not such an image (the reason is in LastDecodeError()).
  bool LoadImage(std::span<const std::uint8_t> data);
  // Why the last LoadImage on this thread failed ("" after a success).
  static std::string LastDecodeError();

  // The pixels as a PNG file with alpha.
  std::vector<std::uint8_t> EncodeToPNG() const;

  // The largest side LoadImage accepts: a phone's usual texture limit.
  static constexpr int MaxDecodedSide = 16384;

 private:
  std::size_t Index(int x, int y) const;

  std::vector<Color32> m_pixels;
};

}  // namespace engine
