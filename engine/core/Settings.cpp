#include "engine/core/Settings.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/core/JsonText.h"

namespace engine {
namespace {

using nlohmann::json;

// The slot a dotted key names under `target`, creating objects on the way. A non-object in the way is
// replaced: the later source decided that this path is a table of settings.
json& SlotFor(json& target, std::string_view key) {
  json* node = &target;
  size_t start = 0;
  for (size_t dot = key.find('.'); dot != std::string_view::npos; dot = key.find('.', start)) {
    json& child = (*node)[std::string(key.substr(start, dot - start))];
    if (!child.is_object()) child = json::object();
    node = &child;
    start = dot + 1;
  }
  return (*node)[std::string(key.substr(start))];
}

// Deep merge that also spells dotted keys out as nested objects, so lookups need only one form.
// `depth` is the nesting of `target` (the settings themselves are level 1). A dotted key nests as
// deeply as it has parts, so a short file could still build a tree past the bound that every JSON
// reader keeps (and that the copies and dumps of the settings recurse through): such a member is
// refused, naming where it comes from, and the rest of the source still merges.
void MergeInto(json& target, const json& source, int depth, std::string& path, std::string_view origin) {
  for (const auto& [key, value] : source.items()) {
    const size_t pathLength = path.size();
    if (!path.empty()) path += '.';
    path += key;
    const int parts = static_cast<int>(std::count(key.begin(), key.end(), '.')) + 1;
    const int nesting = depth + parts - 1 + (value.is_object() ? 1 : JsonDepth(value));
    if (nesting > kMaxJsonDepth) {
      Debug::LogError("Settings: " + std::string(origin) + ": the setting '" + path.substr(0, 200) +
                      (path.size() > 200 ? "...'" : "'") + " nests deeper than " + std::to_string(kMaxJsonDepth) +
                      " levels; ignored");
    } else {
      json& slot = SlotFor(target, key);
      if (value.is_object()) {
        if (!slot.is_object()) slot = json::object();
        MergeInto(slot, value, depth + parts, path, origin);
      } else {
        slot = value;
      }
    }
    path.resize(pathLength);
  }
}

void MergeInto(json& target, const json& source, std::string_view origin) {
  std::string path;
  MergeInto(target, source, 1, path, origin);
}

// The file is optional; a broken one costs the run its contents, never the run itself.
json ReadSettingsFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return json::object();
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Debug::LogError("Settings: cannot open " + file.string() + "; using the overrides only");
    return json::object();
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    json parsed = ParseJsonText(text.str());
    if (parsed.is_object()) return parsed;
    Debug::LogError("Settings: " + file.string() + " holds a JSON " + parsed.type_name() +
                    ", not an object; using the overrides only");
  } catch (const JsonTextError& e) {
    // The message carries the line and column.
    Debug::LogError("Settings: cannot parse " + file.string() + ": " + e.what() + "; using the overrides only");
  }
  return json::object();
}

}  // namespace

Settings::Settings(json overrides, std::filesystem::path dataPath) {
  if (!dataPath.empty()) {
    const std::filesystem::path file = dataPath / "settings.json";
    MergeInto(m_json, ReadSettingsFile(file), file.string());
  }
  if (overrides.is_object()) {
    MergeInto(m_json, overrides, "the overrides");
  } else if (!overrides.is_null()) {
    Debug::LogError(std::string("Settings: the overrides are a JSON ") + overrides.type_name() +
                    ", not an object; ignored");
  }
}

Settings::Settings(const Settings& other) : m_json(other.m_json) {
  std::lock_guard lock(other.m_warnedMutex);
  m_warned = other.m_warned;
}

Settings& Settings::operator=(const Settings& other) {
  if (this == &other) return *this;
  std::scoped_lock lock(m_warnedMutex, other.m_warnedMutex);
  m_json = other.m_json;
  m_warned = other.m_warned;
  return *this;
}

const json* Settings::Find(std::string_view key) const {
  const json* node = &m_json;
  size_t start = 0;
  while (true) {
    size_t dot = key.find('.', start);
    auto segment = key.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (!node->is_object()) return nullptr;
    auto it = node->find(segment);
    if (it == node->end()) return nullptr;
    node = &*it;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return node->is_null() ? nullptr : node;
}

void Settings::WarnWrongType(std::string_view key, std::string_view expected, const json& value,
                             const json& def) const {
  {
    std::lock_guard lock(m_warnedMutex);
    if (!m_warned.emplace(key).second) return;
  }
  Debug::LogWarning("Setting '" + std::string(key) + "' should be " + std::string(expected) + ", not " + value.dump() +
                    "; using the default " + def.dump());
}

template <class T, class Convert>
T Settings::Read(std::string_view key, T def, std::string_view expected, Convert convert) const {
  const json* value = Find(key);
  if (!value) return def;
  if (std::optional<T> converted = convert(*value)) return std::move(*converted);
  WarnWrongType(key, expected, *value, def);
  return def;
}

int Settings::GetInt(std::string_view key, int def) const {
  return Read(key, def, "an integer within int range", [](const json& value) -> std::optional<int> {
    if (value.is_number_unsigned()) {
      auto n = value.get<std::uint64_t>();
      if (n <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(n);
    } else if (value.is_number_integer()) {
      auto n = value.get<std::int64_t>();
      if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) return static_cast<int>(n);
    }
    return std::nullopt;
  });
}

float Settings::GetFloat(std::string_view key, float def) const {
  return Read(key, def, "a number", [](const json& value) -> std::optional<float> {
    if (value.is_number()) return value.get<float>();
    return std::nullopt;
  });
}

bool Settings::GetBool(std::string_view key, bool def) const {
  return Read(key, def, "true or false", [](const json& value) -> std::optional<bool> {
    if (value.is_boolean()) return value.get<bool>();
    return std::nullopt;
  });
}

std::string Settings::GetString(std::string_view key, std::string_view def) const {
  return Read(key, std::string(def), "a string", [](const json& value) -> std::optional<std::string> {
    if (value.is_string()) return value.get<std::string>();
    return std::nullopt;
  });
}

}  // namespace engine
