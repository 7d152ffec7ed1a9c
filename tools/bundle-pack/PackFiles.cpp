/*
 * Reads and writes whole files, lists a folder, matches globs and computes checksums for the
 * packer. Failures to read or write a file surface as PackError, while an OpenSSL failure is a
 * plain runtime_error. A glob is split at "/" into parts; MatchParts walks the parts and MatchPart
 * compares the characters inside one. The write counter is the one piece of shared state, and it
 * is atomic so that threads can write at once.
 */
#include "tools/bundle-pack/PackFiles.h"

#include <openssl/evp.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <memory>
#include <system_error>

namespace bundlepack {
namespace {

// Matches one path part against one pattern part ("*" and "?" only).
bool MatchPart(std::string_view pattern, std::string_view part) {
  // starP remembers the last "*" and starS where its match began; npos means no "*" has been met
  // yet.
  size_t p = 0, s = 0, starP = std::string_view::npos, starS = 0;
  while (s < part.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == part[s])) {
      ++p;
      ++s;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starS = s;
    } else if (starP != std::string_view::npos) {
      // On a mismatch the last "*" swallows one more character and matching resumes after it. With
      // "*ab" against "aab", the "b" fails at index 1, so the star takes the first "a" and "ab"
      // then fits.
      p = starP + 1;
      s = ++starS;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// The views point into `path`, so its characters must outlive the result. An empty path gives one
// empty part, never an empty list.
std::vector<std::string_view> Split(std::string_view path) {
  std::vector<std::string_view> parts;
  while (true) {
    const size_t slash = path.find('/');
    parts.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) return parts;
    path.remove_prefix(slash + 1);
  }
}

bool MatchParts(const std::vector<std::string_view>& pattern, size_t p, const std::vector<std::string_view>& path,
                size_t s) {
  if (p == pattern.size()) return s == path.size();
  if (pattern[p] == "**") {
    for (size_t skip = s; skip <= path.size(); ++skip)
      if (MatchParts(pattern, p + 1, path, skip)) return true;
    return false;
  }
  return s < path.size() && MatchPart(pattern[p], path[s]) && MatchParts(pattern, p + 1, path, s + 1);
}

}  // namespace

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path, const std::string& shownAs) {
  const std::string name = shownAs.empty() ? path.string() : shownAs;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) throw PackError(name, "", "cannot read it: there is no such file");
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  std::ifstream in(path, std::ios::binary);
  // file_size returns a huge value when it fails, so ec is checked before the size is used for an
  // allocation.
  std::vector<std::uint8_t> bytes(ec ? 0 : static_cast<size_t>(size));
  // A file that shrank since its size was taken gives a short read, which sets the stream's fail
  // state and becomes the error below. An empty file reads zero bytes and passes.
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (ec || !in) throw PackError(name, "", "cannot read it");
  return bytes;
}

void WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
  static std::atomic<unsigned> counter{0};
  std::error_code ec;
  std::filesystem::create_directories(target.parent_path(), ec);
  if (ec) throw PackError(target.string(), "", "cannot make its folder: " + ec.message());
  std::filesystem::path temporary = target;
  // The temporary file sits in the target's folder so that the rename stays within one file
  // system. The process id and counter keep concurrent writers apart, as in "a.txt.tmp-812-0".
  temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a full disk shows up in the check below and not after the
    // rename.
    out.close();
    if (!out) {
      std::filesystem::remove(temporary, ec);
      throw PackError(target.string(), "", "cannot write it");
    }
  }
  std::filesystem::rename(temporary, target, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    throw PackError(target.string(), "", "cannot move the new file into place: " + ec.message());
  }
}

void WriteFileAtomically(const std::filesystem::path& target, std::string_view text) {
  WriteFileAtomically(target, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::vector<std::string> ListFiles(const std::filesystem::path& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return files;
  for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(it->path().lexically_relative(folder).generic_string());
  // Directory order varies between file systems; sorting makes packs of the same source list files
  // alike.
  std::sort(files.begin(), files.end());
  return files;
}

bool GlobMatch(std::string_view pattern, std::string_view path) {
  return MatchParts(Split(pattern), 0, Split(path), 0);
}

std::string Md5Hex(std::span<const std::uint8_t> bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1 ||
      EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1 ||
      EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
    throw std::runtime_error("bundle-pack: OpenSSL cannot compute an MD5");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: the byte 0x5a becomes "5" and then "a".
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 15];
  }
  return hex;
}

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes at most uInt bytes per call.
  constexpr size_t kChunk = 1u << 30;
  // The running value carries over from chunk to chunk, so the split does not change the result.
  // Empty input skips the loop and yields 0.
  for (size_t at = 0; at < bytes.size(); at += kChunk)
    crc = crc32(crc, bytes.data() + at, static_cast<uInt>(std::min(kChunk, bytes.size() - at)));
  return static_cast<std::uint32_t>(crc);
}

}  // namespace bundlepack
