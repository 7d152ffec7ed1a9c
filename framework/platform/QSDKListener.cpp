#include "framework/platform/QSDKListener.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// The characters a form field carries as they are, RFC 3986's unreserved set, as 1s: numbers rather than
// flags, so that eight of them can be tested with one bitwise and.
constexpr std::array<std::uint8_t, 256> kUnreserved = [] {
  std::array<std::uint8_t, 256> table{};
  for (int c = 'A'; c <= 'Z'; ++c) table[c] = 1;
  for (int c = 'a'; c <= 'z'; ++c) table[c] = 1;
  for (int c = '0'; c <= '9'; ++c) table[c] = 1;
  table['-'] = table['.'] = table['_'] = table['~'] = 1;
  return table;
}();

inline unsigned Plain(char c) { return kUnreserved[static_cast<unsigned char>(c)]; }

constexpr char kHex[] = "0123456789ABCDEF";

// Appends `text`, escaped, to `out`: unreserved runs are copied whole, since most of a form is plain.
void AppendEscaped(std::string& out, std::string_view text) {
  const char* run = text.data();
  const char* const end = run + text.size();
  const char* p = run;
  while (p != end) {
    // Eight at a time while they are all plain: one branch instead of eight.
    if (end - p >= 8 && (Plain(p[0]) & Plain(p[1]) & Plain(p[2]) & Plain(p[3]) & Plain(p[4]) & Plain(p[5]) &
                         Plain(p[6]) & Plain(p[7]))) {
      p += 8;
      continue;
    }
    const auto byte = static_cast<unsigned char>(*p++);
    if (kUnreserved[byte] != 0) continue;
    out.append(run, static_cast<std::size_t>(p - 1 - run));
    const char escaped[3] = {'%', kHex[byte >> 4], kHex[byte & 0x0F]};
    out.append(escaped, 3);
    run = p;
  }
  out.append(run, static_cast<std::size_t>(end - run));
}

}  // namespace

std::string QSDKListener::MakePostData(const InsertionOrderedMap<std::string>& args) {
  if (args.empty()) return {};
  // Room for the worst case, every byte escaped, so that the text is allocated once.
  std::size_t room = args.size() * 2 - 1;
  for (const auto& [key, value] : args) room += 3 * (key.size() + value.size());
  std::string text;
  text.reserve(room);
  for (const auto& [key, value] : args) {
    if (!text.empty()) text += '&';
    AppendEscaped(text, key);
    text += '=';
    AppendEscaped(text, value);
  }
  return text;
}
