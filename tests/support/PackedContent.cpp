/*
 * Fills a temporary folder with source files and a bundles.json, then hands that folder to the
 * packer. The media helpers build their bytes in memory, for Write to store as sources: PNG
 * through the engine's texture encoder, WAV field by field.
 */
#include "support/PackedContent.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/content/Texture2D.h"
#include "engine/math/Color.h"

namespace test {
namespace {

// Lowest byte first on any host, as RIFF wants: 0x0124 goes out as 24 01 00 00.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Copies exactly four characters without the ending zero, hence the trailing space in "fmt ".
void PutTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

void ContentSource::Write(const std::filesystem::path& relative, const std::vector<std::uint8_t>& bytes) const {
  m_folder.Write(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void ContentSource::Describe(nlohmann::json description) const {
  // The description is a copy, so the defaults never reach the caller's object.
  if (!description.contains("appVer")) description["appVer"] = "1.0.0";
  if (!description.contains("version")) description["version"] = 1;
  m_folder.Write("bundles.json", description.dump(2));
}

bundlepack::PackResult ContentSource::PackInto(const std::filesystem::path& dataFolder) const {
  try {
    return bundlepack::Pack(bundlepack::PackOptions{path(), {}, dataFolder});
  } catch (const bundlepack::PackError& e) {
    // Marks the test as failed even if the caller catches what is thrown on.
    ADD_FAILURE() << "packing the test content failed: " << e.what();
    throw;
  }
}

std::vector<std::uint8_t> PngBytes(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  engine::Texture2D texture(width, height);
  const std::vector<engine::Color32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height),
                                            engine::Color32(red, green, blue, 255));
  texture.SetPixels32(pixels);
  return texture.EncodeToPNG();
}

std::vector<std::uint8_t> WavBytes(int channels, int frequency, int frames) {
  // Two bytes per sample: 2 channels and 100 frames give a blockAlign of 4, 400 data bytes and a
  // RIFF size of 436, which leaves out the first 8 bytes of the 444.
  const auto blockAlign = static_cast<std::uint16_t>(channels * 2);
  const auto dataSize = static_cast<std::uint32_t>(frames) * blockAlign;
  std::vector<std::uint8_t> out;
  PutTag(out, "RIFF");
  PutU32(out, 36 + dataSize);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, 1);
  PutU16(out, static_cast<std::uint16_t>(channels));
  PutU32(out, static_cast<std::uint32_t>(frequency));
  PutU32(out, static_cast<std::uint32_t>(frequency) * blockAlign);
  PutU16(out, blockAlign);
  PutU16(out, 16);
  PutTag(out, "data");
  PutU32(out, dataSize);
  // Zero is silence for signed 16-bit samples.
  out.resize(out.size() + dataSize, 0);
  return out;
}

}  // namespace test
