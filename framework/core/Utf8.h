// UTF-8 decoding for the text operations that count or re-encode a script's text the way the
// platform's UTF-16 strings would see it.
#pragma once

#include <cstddef>
#include <string_view>

namespace Utf8 {

// Decodes UTF-8 and hands each code point to `emit`. A malformed sequence becomes one U+FFFD per
// maximal ill-formed part, as a UTF-16 decoder of the platform would make of the script's bytes.
template <class Emit>
void Decode(std::string_view text, Emit emit) {
  constexpr char32_t kReplacement = 0xFFFD;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      emit(static_cast<char32_t>(lead));
      ++i;
      continue;
    }
    int length = 0;
    char32_t point = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      point = lead & 0x0F;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      point = lead & 0x07;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
      emit(kReplacement);
      ++i;
      continue;
    }
    std::size_t next = i + 1;
    bool complete = true;
    for (int k = 1; k < length; ++k, ++next) {
      if (next >= text.size()) {
        complete = false;
        break;
      }
      const auto byte = static_cast<unsigned char>(text[next]);
      if (byte < low || byte > high) {
        complete = false;
        break;
      }
      point = (point << 6) | (byte & 0x3F);
      low = 0x80;
      high = 0xBF;
    }
    emit(complete ? point : kReplacement);
    i = next;
  }
}

}  // namespace Utf8
