/*
 * Checks the size, pixel access, PNG encoding and image decoding of Texture2D without touching the
 * disk. Images go round in memory: EncodeToPNG makes PNG bytes, the Jpeg helper makes JPEG bytes
 * through stb, and LoadImage or DecodeImage reads them back. A failed LoadImage returns false and
 * leaves its reason in the static LastDecodeError, so tests that expect a load to work print that
 * text when it does not.
 */
#include "engine/content/Texture2D.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/StbImage.h"

namespace {

using engine::Color32;
using engine::Texture2D;

// Encodes a one-colour JPEG into memory. Three channels are written per pixel, so the alpha of
// color is dropped.
std::vector<std::uint8_t> Jpeg(int width, int height, Color32 color) {
  std::vector<std::uint8_t> rgb;
  for (int i = 0; i < width * height; ++i) rgb.insert(rgb.end(), {color.r, color.g, color.b});
  std::vector<std::uint8_t> file;
  stbi_write_jpg_to_func(
      [](void* context, void* data, int size) {
        // stb may hand the file over in several pieces, so each call appends to the vector passed
        // as context.
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
      },
      &file, width, height, 3, rgb.data(), 95);
  return file;
}

TEST(Texture2DTest, NewTextureIsTransparentBlackOfItsSize) {
  Texture2D texture(3, 2);
  EXPECT_EQ(texture.width(), 3);
  EXPECT_EQ(texture.height(), 2);
  EXPECT_EQ(texture.format(), engine::TextureFormat::RGBA32);
  ASSERT_EQ(texture.GetPixels32().size(), 6u);
  for (Color32 pixel : texture.GetPixels32()) EXPECT_EQ(pixel, Color32(0, 0, 0, 0));
}

TEST(Texture2DTest, SizeAndPixelArgumentsOutsideTheTextureAreRefused) {
  EXPECT_THROW(Texture2D(0, 4), std::invalid_argument);
  EXPECT_THROW(Texture2D(4, -1), std::invalid_argument);
  Texture2D texture(2, 2);
  // Columns run 0..1 here, so 2 is the first one past the edge.
  EXPECT_THROW(texture.GetPixel32(2, 0), std::out_of_range);
  EXPECT_THROW(texture.SetPixel32(0, -1, Color32()), std::out_of_range);
  // One short of the four pixels a 2 by 2 texture holds.
  const std::vector<Color32> three(3);
  EXPECT_THROW(texture.SetPixels32(three), std::invalid_argument);
}

TEST(Texture2DTest, PngRoundTripKeepsSizeAndEveryPixel) {
  Texture2D source(3, 2);
  std::vector<Color32> pixels;
  for (int i = 0; i < 6; ++i)
    pixels.emplace_back(static_cast<std::uint8_t>(40 * i), static_cast<std::uint8_t>(255 - i), 7,
                        static_cast<std::uint8_t>(i * 50));
  // The first pixel is (0, 255, 7) with alpha 0, so a codec that premultiplied or dropped hidden
  // colour would fail the comparison.
  source.SetPixels32(pixels);

  const std::vector<std::uint8_t> png = source.EncodeToPNG();
  ASSERT_FALSE(png.empty());
  // Starts at another size, so the load has to resize it.
  Texture2D loaded(10, 10);
  ASSERT_TRUE(loaded.LoadImage(png)) << Texture2D::LastDecodeError();
  EXPECT_EQ(loaded.width(), 3);
  EXPECT_EQ(loaded.height(), 2);
  EXPECT_EQ(loaded.GetPixels32(), pixels);
}

TEST(Texture2DTest, BottomRowOfTheTextureIsTheLastRowOfTheImageFile) {
  Texture2D texture(1, 2);
  texture.SetPixel32(0, 0, Color32(255, 0, 0, 255));
  texture.SetPixel32(0, 1, Color32(0, 0, 255, 255));
  engine::detail::DecodedImage image;
  std::string error;
  ASSERT_TRUE(engine::detail::DecodeImage(texture.EncodeToPNG(), 100, image, error)) << error;
  ASSERT_EQ(image.rgba.size(), 8u);
  // Bytes 0..3 are the file's first pixel and 4..7 its second: index 2 is the blue of the first,
  // index 4 the red of the second.
  EXPECT_EQ(image.rgba[2], 255) << "the file's top row is the texture's top row (blue)";
  EXPECT_EQ(image.rgba[4], 255) << "the file's bottom row is the texture's bottom row (red)";
}

TEST(Texture2DTest, JpegDecodesToItsSizeAndOpaqueColour) {
  Texture2D texture(10, 10);
  ASSERT_TRUE(texture.LoadImage(Jpeg(16, 8, Color32(200, 100, 50)))) << Texture2D::LastDecodeError();
  EXPECT_EQ(texture.width(), 16);
  EXPECT_EQ(texture.height(), 8);
  const Color32 pixel = texture.GetPixel32(5, 5);
  // JPEG is lossy, so each channel may be off by 4. It also stores no alpha, which has to come
  // back as 255.
  EXPECT_NEAR(pixel.r, 200, 4);
  EXPECT_NEAR(pixel.g, 100, 4);
  EXPECT_NEAR(pixel.b, 50, 4);
  EXPECT_EQ(pixel.a, 255);
}

TEST(Texture2DTest, BytesThatAreNoImageLeaveTheTextureUnchanged) {
  // A valid PNG that is one pixel too wide to decode, and only one row high to keep it small.
  Texture2D oversized(Texture2D::MaxDecodedSide + 1, 1);
  const std::vector<std::uint8_t> cases[] = {
      {},
      {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'},
      {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0},  // a PNG signature and nothing after it
      oversized.EncodeToPNG(),
  };
  for (const auto& bytes : cases) {
    Texture2D texture(2, 3);
    // The marked pixel shows that a failed load keeps the contents as well as the size.
    texture.SetPixel32(1, 1, Color32(1, 2, 3, 4));
    EXPECT_FALSE(texture.LoadImage(bytes));
    EXPECT_FALSE(Texture2D::LastDecodeError().empty());
    EXPECT_EQ(texture.width(), 2);
    EXPECT_EQ(texture.height(), 3);
    EXPECT_EQ(texture.GetPixel32(1, 1), Color32(1, 2, 3, 4));
  }
}

}  // namespace
