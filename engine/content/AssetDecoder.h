// Turns an asset's packed bytes into the engine object of its type. Shared by asset bundles,
// Resources and the packer, which decodes what it can so that bad content is refused before it ships.
// Runs on the caller's thread; the resolver is asked on that thread too.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/AssetResolver.h"
#include "engine/core/Object.h"

namespace engine {

// `type` is an asset type name of BundleFormat.h, `path` the asset's path (it names the asset), and
// `sourceName` what errors name. Templates, scenes and materials ask `resolver` for the assets they
// name (none: such a reference is an error). Throws ContentError for bytes that are not an asset of
// that type, and for a type the engine does not know.
std::shared_ptr<Object> DecodeAsset(std::string_view type, std::string_view path, std::vector<std::uint8_t> bytes,
                                    const std::string& sourceName, AssetResolver* resolver);

// What an audio file's header says. Empty `error` on success.
struct AudioFileInfo {
  int channels = 0;
  int frequency = 0;
  std::int64_t samples = 0;
  std::string error;
};

// PCM WAV (RIFF "fmt " and "data" chunks) and Ogg Vorbis (identification header, and the last page's
// granule position for the length).
AudioFileInfo ReadAudioFileInfo(const std::vector<std::uint8_t>& bytes);

}  // namespace engine
