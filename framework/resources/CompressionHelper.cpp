/*
 * Packs bytes into a gzip stream with a single deflate call and unpacks them chunk by chunk, so
 * that the size limit is checked as the output grows. The string forms put Base64 around that:
 * CompressString packs and then encodes, DecompressString decodes and then unpacks. zlib's error
 * codes become exceptions through Fail. DecompressAsync uses none of this; it hands an archive to
 * the shared extractor and reports from the task's completion.
 */
#include "framework/resources/CompressionHelper.h"

#include <zlib.h>

#include <array>
#include <stdexcept>
#include <utility>

#include "engine/core/Debug.h"
#include "framework/core/ApplicationSettings.h"

namespace {

// 15 is zlib's largest window (32 KB); adding 16 selects the gzip header and trailer, so
// Decompress refuses plain zlib or raw deflate data.
constexpr int kGzipWindow = 15 + 16;
constexpr std::size_t kChunk = 4096;
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// zlib leaves msg null for some errors, so the general text for the code stands in.
[[noreturn]] void Fail(const std::string& what, const z_stream& stream, int code) {
  const char* message = stream.msg ? stream.msg : zError(code);
  throw std::runtime_error("CompressionHelper: " + what + ": " + message);
}

}  // namespace

CompressionHelper::Bytes CompressionHelper::Compress(const Bytes& bytes) {
  z_stream stream{};
  int code = deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY);
  if (code != Z_OK) Fail("cannot start gzip packing", stream, code);
  // deflateBound is the worst case for this input in one pass, so the single Z_FINISH call below
  // has room to end the stream. With a smaller buffer deflate would stop early with Z_OK, which
  // counts as a failure here.
  Bytes out(deflateBound(&stream, static_cast<uLong>(bytes.size())));
  stream.next_in = const_cast<Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  code = deflate(&stream, Z_FINISH);
  const std::size_t produced = stream.total_out;
  deflateEnd(&stream);
  // With Z_FINISH only Z_STREAM_END means that everything was written. The stream is ended before
  // this check, so the throw leaves no zlib state behind.
  if (code != Z_STREAM_END) Fail("gzip packing failed", stream, code);
  out.resize(produced);
  return out;
}

CompressionHelper::Bytes CompressionHelper::Decompress(const Bytes& bytes) {
  z_stream stream{};
  int code = inflateInit2(&stream, kGzipWindow);
  if (code != Z_OK) Fail("cannot start gzip unpacking", stream, code);
  Bytes out;
  std::array<std::uint8_t, kChunk> chunk;
  stream.next_in = const_cast<Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  // Each round refills the same chunk: a single member holding 10000 bytes arrives as 4096, 4096
  // and 1808.
  for (;;) {
    stream.next_out = chunk.data();
    stream.avail_out = static_cast<uInt>(chunk.size());
    code = inflate(&stream, Z_NO_FLUSH);
    const std::size_t got = chunk.size() - stream.avail_out;
    // Checked before the append, so out never grows past the limit; reaching it exactly is still
    // allowed.
    if (out.size() + got > maxDecompressedSize) {
      inflateEnd(&stream);
      throw std::runtime_error("CompressionHelper: the gzip data unpacks to more than " +
                               std::to_string(maxDecompressedSize) + " bytes");
    }
    out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
    if (code == Z_STREAM_END) {
      // Input left after a member's end must start another gzip member. The reset keeps the input
      // position, and the next member's data is appended to the same out; trailing bytes that form
      // no member end in an exception.
      if (stream.avail_in == 0) break;
      // Another member follows.
      code = inflateReset(&stream);
      if (code != Z_OK) break;
      continue;
    }
    if (code != Z_OK) {
      // The copy keeps msg for Fail while the stream itself is ended first. Z_BUF_ERROR here means
      // that no progress was possible, as with empty or cut input, so it is reported as a data
      // error.
      const z_stream copy = stream;
      inflateEnd(&stream);
      Fail("not a gzip stream", copy, code == Z_BUF_ERROR ? Z_DATA_ERROR : code);
    }
    // inflate accepted the last input but neither produced data nor reached the end, as when the
    // input stops inside the header.
    if (stream.avail_in == 0 && got == 0) {
      inflateEnd(&stream);
      throw std::runtime_error("CompressionHelper: not a gzip stream: the data ends early");
    }
  }
  inflateEnd(&stream);
  return out;
}

std::string CompressionHelper::CompressString(std::string_view text) {
  return ToBase64(Compress(Bytes(text.begin(), text.end())));
}

// Decoding comes first, so text that is not Base64 throws before zlib is started.
std::string CompressionHelper::DecompressString(std::string_view text) {
  const Bytes bytes = Decompress(FromBase64(text));
  return std::string(bytes.begin(), bytes.end());
}

void CompressionHelper::DecompressAsync(const std::string& sourceArchiveFileName,
                                        const std::string& destinationDirectoryName, bool overwrite, DoneAction ok,
                                        ICompression::ProgressAction progressFunc) {
  std::shared_ptr<ICompression> compresser = ApplicationSettings::GlobalCompresser();
  ICompression::Task task =
      compresser->DeCompress(sourceArchiveFileName, destinationDirectoryName, overwrite, std::move(progressFunc));
  // The callback owns the task and the extractor, so both stay alive for it after this function
  // has returned.
  task->OnCompleted([task, compresser, ok = std::move(ok), sourceArchiveFileName] {
    if (task->Failed()) {
      engine::Debug::LogError("CompressionHelper.DecompressAsync: " + task->Error());
      return;
    }
    if (ok) ok(compresser);
  });
}

std::string CompressionHelper::ToBase64(const Bytes& bytes) {
  std::string text;
  // Rounds up to whole groups of three: 4 bytes reserve (4 + 2) / 3 * 4 = 8 characters.
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    // Three bytes make 24 bits, read as four 6-bit indexes: "Man" is 0x4D616E, giving 19, 22, 5,
    // 46 and so "TWFu".
    const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    for (int shift : {18, 12, 6, 0}) text.push_back(kBase64[(v >> shift) & 63]);
  }
  // One or two bytes are left. The missing ones count as zero bits and "=" marks them: "M" becomes
  // "TQ==", "Ma" becomes "TWE=".
  if (i < bytes.size()) {
    std::uint32_t v = bytes[i] << 16;
    if (i + 1 < bytes.size()) v |= bytes[i + 1] << 8;
    text.push_back(kBase64[(v >> 18) & 63]);
    text.push_back(kBase64[(v >> 12) & 63]);
    text.push_back(i + 1 < bytes.size() ? kBase64[(v >> 6) & 63] : '=');
    text.push_back('=');
  }
  return text;
}

CompressionHelper::Bytes CompressionHelper::FromBase64(std::string_view text) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  // Unpadded text is refused, while empty text passes and decodes to no bytes.
  if (text.size() % 4 != 0) throw std::runtime_error("CompressionHelper: the text is not Base64 (length)");
  Bytes bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int v[4];
    int padding = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = text[i + k];
      // Padding is accepted only in the last two places of the last group.
      if (c == '=' && last && k >= 2) {
        v[k] = 0;
        ++padding;
        continue;
      }
      // Once a "=" was seen nothing but "=" may follow, so "TQ=A" is refused.
      v[k] = padding ? -1 : value(c);
      if (v[k] < 0) throw std::runtime_error("CompressionHelper: the text is not Base64");
    }
    const std::uint32_t n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
    bytes.push_back(static_cast<std::uint8_t>(n >> 16));
    // Each "=" stands for one byte fewer: "TQ==" gives n = 0x4D0000 and only the byte 0x4D is
    // kept.
    if (padding < 2) bytes.push_back(static_cast<std::uint8_t>(n >> 8));
    if (padding < 1) bytes.push_back(static_cast<std::uint8_t>(n));
  }
  return bytes;
}
