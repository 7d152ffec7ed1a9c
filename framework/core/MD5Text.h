// The MD5 text of the hashing operations (RFC 1321 through OpenSSL's EVP interface): the 16
// bytes of the digest as 32 lower-case hexadecimal digits.
// Any thread: nothing is shared between calls.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

class MD5Text {
 public:
  static std::string OfBytes(std::span<const std::uint8_t> bytes);
  static std::string OfText(std::string_view bytes);

  // The hash of the file's bytes, read in large blocks. Throws std::system_error naming the path when
  // the file cannot be opened or read; the file is closed in every case.
  static std::string OfFile(const std::filesystem::path& path);
};
