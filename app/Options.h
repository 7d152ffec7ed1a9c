// The client's command line.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace client {

// A key the client presses by itself: down in frame `frame` (from 1).
struct KeyPress {
  engine::KeyCode key = engine::KeyCode::None;
  int frame = 1;
  bool operator==(const KeyPress&) const = default;
};

struct Options {
  std::filesystem::path dataPath;
  int frames = 0;        // 0: no limit
  double seconds = 0.0;  // 0: no limit
  int fps = 0;           // 0: the data folder's own target frame rate
  // The --set overrides, spelt out as nested objects in command-line order (a later one wins); the
  // Player merges them over the data folder's settings.json.
  nlohmann::json settings = nlohmann::json::object();
  // The --key presses in command-line order.
  std::vector<KeyPress> keys;
  bool help = false;
};

// Parses `args` (without the program name). An error message on bad input.
struct ParseResult {
  Options options;
  std::string error;
};
ParseResult ParseOptions(const std::vector<std::string>& args);

extern const char* const kUsage;

}  // namespace client
