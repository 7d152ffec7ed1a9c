#include "framework/net/LoginServerInfo.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "engine/core/Text.h"
#include "framework/core/DebugHelper.h"

using GameCommon::DebugTools::DebugHelper;
using GameCommon::DebugTools::DebugTypeEnum;

namespace {

// A decimal integer with optional surrounding whitespace and one sign, as the server lists write them;
// nothing when the text is anything else or does not fit.
std::optional<long long> ParseDecimal(std::string_view text) {
  text = engine::Trim(text, engine::kWhitespace);
  if (text.empty()) return std::nullopt;
  bool negative = false;
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace

void LoginServerInfo::SpitUrl(std::string& ip, int& port) const {
  const std::string_view url = Url;
  const auto colon = url.find(':');
  ip = std::string(url.substr(0, colon));
  std::optional<long long> parsed;
  if (colon != std::string_view::npos) {
    const std::string_view rest = url.substr(colon + 1);
    parsed = ParseDecimal(rest.substr(0, rest.find(':')));
  }
  // No socket can connect to port 0 or to one past 65535, so those fail here rather than at connect.
  if (!parsed || *parsed < 1 || *parsed > 65535) {
    port = 0;
    DebugHelper::LogError(DebugTypeEnum::NetWorkLog, "Url Split Failed,Port == 0");
    return;
  }
  port = static_cast<int>(*parsed);
}
