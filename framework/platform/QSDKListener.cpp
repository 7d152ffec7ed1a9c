#include "framework/platform/QSDKListener.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace {

// The characters a form field carries as they are: RFC 3986's unreserved set.
constexpr std::array<bool, 256> kUnreserved = [] {
  std::array<bool, 256> table{};
  for (int c = 'A'; c <= 'Z'; ++c) table[c] = true;
  for (int c = 'a'; c <= 'z'; ++c) table[c] = true;
  for (int c = '0'; c <= '9'; ++c) table[c] = true;
  table['-'] = table['.'] = table['_'] = table['~'] = true;
  return table;
}();

constexpr char kHex[] = "0123456789ABCDEF";

std::size_t EscapedSize(std::string_view text) {
  std::size_t size = text.size();
  for (const char c : text)
    if (!kUnreserved[static_cast<unsigned char>(c)]) size += 2;
  return size;
}

// Writes the escaped text at `out`, which has room for it; answers the end.
char* WriteEscaped(char* out, std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (kUnreserved[byte]) {
      *out++ = c;
    } else {
      *out++ = '%';
      *out++ = kHex[byte >> 4];
      *out++ = kHex[byte & 0x0F];
    }
  }
  return out;
}

}  // namespace

std::string QSDKListener::MakePostData(const InsertionOrderedMap<std::string>& args) {
  if (args.empty()) return {};
  // Measured first, so that the text is allocated once.
  std::size_t size = args.size() * 2 - 1;
  for (const auto& [key, value] : args) size += EscapedSize(key) + EscapedSize(value);
  std::string text(size, '\0');
  char* out = text.data();
  bool first = true;
  for (const auto& [key, value] : args) {
    if (!first) *out++ = '&';
    first = false;
    out = WriteEscaped(out, key);
    *out++ = '=';
    out = WriteEscaped(out, value);
  }
  return text;
}
