// gzip packing of bytes and of text (UTF-8, then Base64) for the scripts, and an extraction through
// the shared extractor that calls back on the main thread. Exported to the scripts.
// Compress, Decompress and the string forms: any thread. DecompressAsync: main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/ICompression.h"

class CompressionHelper {
 public:
  using Bytes = std::vector<std::uint8_t>;
  using DoneAction = std::function<void(std::shared_ptr<ICompression>)>;

  // What Decompress may produce at most; a small input that inflates beyond it is refused rather than
  // filling the memory. Room for any text or table the scripts keep.
  static inline std::size_t maxDecompressedSize = std::size_t{256} << 20;

  // The gzip stream of the input, at zlib's default level. Throws std::runtime_error.
  static Bytes Compress(const Bytes& bytes);
  // The data of a gzip stream (members in sequence are joined). Throws std::runtime_error carrying
  // zlib's message for anything that is not a whole gzip stream, or beyond maxDecompressedSize.
  static Bytes Decompress(const Bytes& bytes);
  static std::string CompressString(std::string_view text);
  // Throws std::runtime_error for text that is not Base64.
  static std::string DecompressString(std::string_view text);
  // Extracts through ApplicationSettings::GlobalCompresser on the pool, then calls `ok` on the main
  // thread with that extractor. A failure is logged (console, error level) and `ok` is not called.
  static void DecompressAsync(const std::string& sourceArchiveFileName, const std::string& destinationDirectoryName,
                              bool overwrite, DoneAction ok, ICompression::ProgressAction progressFunc);

  static std::string ToBase64(const Bytes& bytes);
  static Bytes FromBase64(std::string_view text);
};
