/*
 * Checks outside names against the engine's path rule and prepares them for log lines; a check
 * answers with the reason for refusal, or an empty string.
 */
#include "framework/resources/ContainedPath.h"

#include "engine/content/BundleFormat.h"

namespace ContainedPath {

std::string Why(std::string_view relative) { return engine::bundle::CheckRelativePath(relative); }

std::string WhyNotOneName(std::string_view name) {
  // The shared rule goes first and its reason wins; a plain "a/b" passes it and is refused only
  // below.
  if (std::string why = Why(name); !why.empty()) return why;
  if (name.find('/') != std::string_view::npos) return "it must be one name, without \"/\"";
  return {};
}

std::string Quoted(std::string_view text, std::size_t limit) {
  static constexpr char kHex[] = "0123456789abcdef";
  const std::string_view shown = text.substr(0, limit);
  std::string quoted = "\"";
  for (const char c : shown) {
    // Unsigned, because a signed char would make UTF-8 bytes negative and send them to the escape
    // branch. A newline becomes \x0a.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20 || byte == 0x7f) {
      quoted += "\\x";
      quoted += kHex[byte >> 4];
      quoted += kHex[byte & 0x0f];
    } else {
      quoted += c;
    }
  }
  quoted += '"';
  if (shown.size() < text.size()) quoted += "... (" + std::to_string(text.size()) + " bytes)";
  return quoted;
}

}  // namespace ContainedPath
