// The bytes as a data folder's settings.json. Reading settings never throws: a file that is no JSON
// object is logged and read as empty, and every getter of every key it holds answers.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/JsonText.h"
#include "engine/core/Settings.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

// Dotted paths to the members of `node`, breadth first, at most `limit` of them.
void Keys(const nlohmann::json& node, const std::string& prefix, std::vector<std::string>& keys, std::size_t limit) {
  if (!node.is_object()) return;
  for (const auto& [key, value] : node.items()) {
    if (keys.size() >= limit) return;
    keys.push_back(prefix + key);
  }
  for (const auto& [key, value] : node.items()) Keys(value, prefix + key + ".", keys, limit);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (fuzz::Silence(), true);
  (void)ready;
  static const std::filesystem::path folder = fuzz::ScratchFolder() / "data";
  static const bool made = (fuzz::EmptyFolder(folder), true);
  (void)made;
  const std::string_view text = fuzz::Text(data, size);
  fuzz::WriteFile(folder / "settings.json", text);

  int errors = 0;
  const engine::Debug::Sink silent = engine::Debug::SetSink([&](engine::LogType type, std::string_view) {
    if (type == engine::LogType::Error) ++errors;
  });
  const engine::Settings settings(nlohmann::json(), folder);
  engine::Debug::SetSink(silent);

  bool object = false;
  try {
    object = engine::ParseJsonText(text).is_object();
  } catch (const engine::JsonTextError&) {
  }
  fuzz::Check(object || errors > 0, "a settings file that is no JSON object was read without an error line");
  fuzz::Check(object || settings.Json() == nlohmann::json::object(), "a bad settings file left settings behind");

  std::vector<std::string> keys = {"", ".", "a..b"};
  Keys(settings.Json(), "", keys, 64);
  for (const std::string& key : keys) {
    settings.GetInt(key, 7);
    settings.GetFloat(key, 7.0f);
    settings.GetBool(key, true);
    settings.GetString(key, "seven");
    settings.Has(key);
  }
  return 0;
}
