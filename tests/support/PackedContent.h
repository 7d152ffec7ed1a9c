// Content for tests, built the way the client's content is: source files in a temporary folder and a
// bundle description, packed by the packer's library into a data folder. No test writes a bundle by
// hand. Also small media files (PNG, WAV) for sources to hold.
#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "support/PlayerFixture.h"
#include "tools/bundle-pack/Packer.h"

namespace test {

class ContentSource {
 public:
  ContentSource() : m_folder("content-source") {}

  const std::filesystem::path& path() const { return m_folder.path(); }
  void Write(const std::filesystem::path& relative, std::string_view contents) const {
    m_folder.Write(relative, contents);
  }
  void Write(const std::filesystem::path& relative, const std::vector<std::uint8_t>& bytes) const;
  // Writes bundles.json; the version fields default to appVer "1.0.0" and version 1 when missing.
  void Describe(nlohmann::json description) const;

  // Packs into `dataFolder`. A PackError fails the test and is thrown on.
  bundlepack::PackResult PackInto(const std::filesystem::path& dataFolder) const;

 private:
  TempFolder m_folder;
};

// A `width` × `height` PNG of one colour.
std::vector<std::uint8_t> PngBytes(int width, int height, std::uint8_t red = 255, std::uint8_t green = 0,
                                   std::uint8_t blue = 0);
// 16-bit PCM silence.
std::vector<std::uint8_t> WavBytes(int channels, int frequency, int frames);

}  // namespace test
