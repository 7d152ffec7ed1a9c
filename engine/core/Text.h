// Small text helpers that the engine and the framework share. Pure functions: any thread.
#pragma once

#include <string_view>

namespace engine {

// What the line-based texts the client reads are padded with: HTTP header lines, the update server's
// lists, the numbers of map files.
inline constexpr std::string_view kLineBlanks = " \t\r\n";
// Everything std::isspace takes for white space in the C locale.
inline constexpr std::string_view kWhitespace = " \t\n\v\f\r";

namespace detail {
// Character by character rather than with find_first_not_of, which costs a memchr per character;
// constexpr, so that the map reader's call per number is inlined.
constexpr bool IsOneOf(char c, std::string_view set) {
  for (const char candidate : set)
    if (c == candidate) return true;
  return false;
}
}  // namespace detail

// `text` without the characters of `blanks` at its start, at its end, or at both; empty when nothing
// else is in it.
constexpr std::string_view TrimStart(std::string_view text, std::string_view blanks = kLineBlanks) {
  std::size_t first = 0;
  while (first < text.size() && detail::IsOneOf(text[first], blanks)) ++first;
  return text.substr(first);
}
constexpr std::string_view TrimEnd(std::string_view text, std::string_view blanks = kLineBlanks) {
  std::size_t last = text.size();
  while (last > 0 && detail::IsOneOf(text[last - 1], blanks)) --last;
  return text.substr(0, last);
}
constexpr std::string_view Trim(std::string_view text, std::string_view blanks = kLineBlanks) {
  return TrimEnd(TrimStart(text, blanks), blanks);
}

}  // namespace engine
