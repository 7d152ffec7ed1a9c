#include "framework/core/DecimalText.h"

#include <charconv>
#include <system_error>

#include "engine/core/Text.h"

std::optional<std::int32_t> ParseDecimalInt(std::string_view text) {
  text = engine::Trim(text, engine::kWhitespace);
  // from_chars takes a "-" but no "+"; a sign after the "+" is a second sign and refused here.
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return std::nullopt;
  }
  std::int32_t value = 0;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}
