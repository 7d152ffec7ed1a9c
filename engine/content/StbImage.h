// The one road to stb's image decoder and encoder, so that only StbImage.cpp carries its
// implementation and its settings (PNG and JPEG only, no file access, a size limit).
// Any thread: the failure reason is kept per thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine::detail {

struct DecodedImage {
  int width = 0;
  int height = 0;
  // RGBA bytes, top row first, as the file stores them.
  std::vector<std::uint8_t> rgba;
};

// False, with `error` set, when `data` is not a PNG or JPEG image within `maxSide` on both sides.
bool DecodeImage(std::span<const std::uint8_t> data, int maxSide, DecodedImage& image, std::string& error);

// `rgba` top row first; empty when stb cannot encode it.
std::vector<std::uint8_t> EncodePng(const std::uint8_t* rgba, int width, int height);

}  // namespace engine::detail
