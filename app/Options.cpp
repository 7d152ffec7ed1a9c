#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/core/JsonText.h"

namespace client {

const char* const kUsage =
    "usage: client --data DIR [--frames N] [--seconds S] [--fps N] [--set KEY=VALUE]...\n"
    "\n"
    "Runs the client on a data folder (Resources/, Scenes/, StreamingAssets/, Persistent/, settings.json)\n"
    "on the real clock until the scripts quit or a limit is reached.\n"
    "\n"
    "  --data DIR     the data folder to run (required)\n"
    "  --frames N     stop after N frames\n"
    "  --seconds S    stop after S seconds of real time\n"
    "  --fps N        pace frames to N per second, overriding the content's target frame rate\n"
    "  --set KEY=VALUE\n"
    "                 override one setting of the data folder's settings.json for this run; a dotted\n"
    "                 KEY names a nested member (--set demo.gamePort=40001), VALUE is read as JSON\n"
    "                 when it parses as JSON (a number, true, {\"a\": 1}, \"text\") and is a string\n"
    "                 otherwise; repeatable, a later --set of the same KEY wins\n"
    "  --help         print this text\n";

namespace {

// One "KEY=VALUE" merged into `settings`: the key's dotted path spelt out as nested objects, the
// value JSON when it parses as JSON, else the text itself. An error message on bad input.
std::string AddSetting(std::string_view text, nlohmann::json& settings) {
  const size_t equals = text.find('=');
  if (equals == std::string_view::npos) return "--set needs KEY=VALUE, not '" + std::string(text) + "'";
  const std::string_view key = text.substr(0, equals);
  const std::string_view value = text.substr(equals + 1);
  if (key.empty()) return "--set '" + std::string(text) + "' has an empty key";
  nlohmann::json parsed;
  try {
    parsed = engine::ParseJsonText(value);
  } catch (const engine::JsonTextError& e) {
    // Only text that is no JSON at all is a string; JSON nested past the bound is refused like in a file.
    if (e.kind() == engine::JsonTextError::Kind::TooDeep) return "--set " + std::string(key) + ": " + e.what();
    parsed = std::string(value);
  }
  // Each part of the key is a level of the settings, which keep one bound on their nesting (and are
  // copied before they get there).
  const int parts = static_cast<int>(std::count(key.begin(), key.end(), '.')) + 1;
  if (parts + engine::JsonDepth(parsed) > engine::kMaxJsonDepth)
    return "--set " + std::string(key.substr(0, 80)) + (key.size() > 80 ? "..." : "") +
           ": the key and its value nest deeper than " + std::to_string(engine::kMaxJsonDepth) + " levels";
  nlohmann::json* slot = &settings;
  size_t start = 0;
  while (true) {
    const size_t dot = key.find('.', start);
    const std::string_view segment = key.substr(start, dot == std::string_view::npos ? dot : dot - start);
    if (segment.empty()) return "--set key '" + std::string(key) + "' has an empty part";
    // A value in the way of a deeper key gives way: the later --set decided this is a table.
    if (!slot->is_object()) *slot = nlohmann::json::object();
    slot = &(*slot)[std::string(segment)];
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  // An object merges into what earlier --set options put there, as the overrides merge over the file.
  if (parsed.is_object() && slot->is_object())
    slot->update(parsed, true);
  else
    *slot = std::move(parsed);
  return {};
}

template <class T>
bool ParseNumber(std::string_view text, T& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult result;
  Options& options = result.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    if (arg != "--data" && arg != "--frames" && arg != "--seconds" && arg != "--fps" && arg != "--set") {
      result.error = "unknown option '" + arg + "'";
      return result;
    }
    if (i + 1 >= args.size()) {
      result.error = arg + " needs a value";
      return result;
    }
    const std::string& value = args[++i];
    if (arg == "--set") {
      result.error = AddSetting(value, options.settings);
      if (!result.error.empty()) return result;
      continue;
    }
    bool ok = true;
    if (arg == "--data") {
      options.dataPath = value;
      ok = !value.empty();
    } else if (arg == "--frames") {
      ok = ParseNumber(value, options.frames) && options.frames > 0;
    } else if (arg == "--seconds") {
      ok = ParseNumber(value, options.seconds) && std::isfinite(options.seconds) && options.seconds > 0;
    } else {
      ok = ParseNumber(value, options.fps) && options.fps > 0;
    }
    if (!ok) {
      result.error = "bad value '" + value + "' for " + arg;
      return result;
    }
  }
  if (!options.help && options.dataPath.empty()) result.error = "--data DIR is required";
  return result;
}

}  // namespace client
