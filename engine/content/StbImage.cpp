/*
 * Decodes PNG or JPEG bytes held in memory into RGBA pixels, and encodes RGBA pixels as a PNG in
 * memory. The macros below must stand before the stb includes: they choose what is built, and the
 * two IMPLEMENTATION ones make this unit the home of stb's function bodies. Decoding goes from the
 * cheap checks to the costly one, and `image` is written once all of them have passed.
 */
#include "engine/content/StbImage.h"

#include <climits>
#include <cstring>

// Content is outside input: only the two formats the game ships are decoded, never from a file path.
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STB_IMAGE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wmissing-field-initializers"
#pragma clang diagnostic ignored "-Wunused-function"
#pragma clang diagnostic ignored "-Wsign-compare"
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine::detail {

bool DecodeImage(std::span<const std::uint8_t> data, int maxSide, DecodedImage& image, std::string& error) {
  if (data.empty()) {
    error = "no bytes";
    return false;
  }
  // stb takes the length as an int, so a larger size would not survive the cast below.
  if (data.size() > static_cast<std::size_t>(INT_MAX)) {
    error = "more than 2 GB of bytes";
    return false;
  }
  const int length = static_cast<int>(data.size());
  // The header alone tells the size, so an oversized image is refused before anything is allocated.
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(data.data(), length, &width, &height, &channels)) {
    error = std::string("not a PNG or JPEG image (") + stbi_failure_reason() + ")";
    return false;
  }
  // A side equal to `maxSide` still passes.
  if (width > maxSide || height > maxSide) {
    error = "image of " + std::to_string(width) + "x" + std::to_string(height) + " is larger than " +
            std::to_string(maxSide) + " on a side";
    return false;
  }
  // The final 4 asks for four channels whatever the file has; `channels` still receives the file's
  // own count and is not used.
  stbi_uc* pixels = stbi_load_from_memory(data.data(), length, &width, &height, &channels, 4);
  if (pixels == nullptr) {
    error = std::string("cannot decode the image (") + stbi_failure_reason() + ")";
    return false;
  }
  image.width = width;
  image.height = height;
  // Multiplied as size_t, since 30000x30000x4 is 3.6 billion and would overflow an int.
  image.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  stbi_image_free(pixels);
  return true;
}

std::vector<std::uint8_t> EncodePng(const std::uint8_t* rgba, int width, int height) {
  std::vector<std::uint8_t> file;
  auto append = [](void* context, void* bytes, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* begin = static_cast<const std::uint8_t*>(bytes);
    out->insert(out->end(), begin, begin + size);
  };
  // The last argument is the row stride: rows are tightly packed, so a 2-pixel row takes 8 bytes.
  if (!stbi_write_png_to_func(append, &file, width, height, 4, rgba, width * 4)) file.clear();
  return file;
}

}  // namespace engine::detail
