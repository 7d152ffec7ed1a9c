#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace client {

const char* const kUsage =
    "usage: client --data DIR [--frames N] [--seconds S] [--fps N]\n"
    "\n"
    "Runs the client on a data folder (Resources/, Scenes/, StreamingAssets/, Persistent/, settings.json)\n"
    "on the real clock until the scripts quit or a limit is reached.\n"
    "\n"
    "  --data DIR     the data folder to run (required)\n"
    "  --frames N     stop after N frames\n"
    "  --seconds S    stop after S seconds of real time\n"
    "  --fps N        pace frames to N per second, overriding the content's target frame rate\n"
    "  --help         print this text\n";

namespace {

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
    if (arg != "--data" && arg != "--frames" && arg != "--seconds" && arg != "--fps") {
      result.error = "unknown option '" + arg + "'";
      return result;
    }
    if (i + 1 >= args.size()) {
      result.error = arg + " needs a value";
      return result;
    }
    const std::string& value = args[++i];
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
