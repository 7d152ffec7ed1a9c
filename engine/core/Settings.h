// The run's settings: `<data>/settings.json` with the caller's overrides merged over it. A Settings is
// built once and then only read; it may be read from any thread (the once-only warnings take a lock).
#pragma once

#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class Settings {
 public:
  Settings() = default;
  // Reads the optional `<dataPath>/settings.json` (a JSON object), then merges `overrides` over it,
  // object into object. A dotted key ("screen.width") in either source means the nested path. A file
  // that cannot be read as JSON (kMaxJsonDepth included) is logged and left out; so is a member whose
  // dotted keys would nest the settings deeper than kMaxJsonDepth.
  Settings(nlohmann::json overrides, std::filesystem::path dataPath);

  Settings(const Settings& other);
  Settings& operator=(const Settings& other);

  // Getters answer `def` when the key is missing or null, and also, with one warning per key, when the
  // value has the wrong type.
  int GetInt(std::string_view key, int def) const;
  float GetFloat(std::string_view key, float def) const;
  bool GetBool(std::string_view key, bool def) const;
  std::string GetString(std::string_view key, std::string_view def) const;

  // The value at a dotted path, or null when the path is missing.
  const nlohmann::json* Find(std::string_view key) const;
  bool Has(std::string_view key) const { return Find(key) != nullptr; }

  const nlohmann::json& Json() const { return m_json; }

 private:
  // The getters' common path: `convert` answers the value when its type fits, nothing otherwise.
  template <class T, class Convert>
  T Read(std::string_view key, T def, std::string_view expected, Convert convert) const;
  void WarnWrongType(std::string_view key, std::string_view expected, const nlohmann::json& value,
                     const nlohmann::json& def) const;

  nlohmann::json m_json = nlohmann::json::object();
  mutable std::mutex m_warnedMutex;
  mutable std::set<std::string, std::less<>> m_warned;
};

}  // namespace engine
