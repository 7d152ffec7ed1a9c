// The content a data folder carries without bundles: the built-in scenes under `<data>/Scenes/`.
// InstallBuiltinContent (engine/builtin/EngineContent.h) puts them in the scene manager's sources.
// Main thread only.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/AssetResolver.h"
#include "engine/core/SceneManager.h"

namespace engine {

// Scenes named by their path under the data folder without extension ("Scenes/Start" reads
// `<data>/Scenes/Start.json`), parsed each time they load. Names come from scripts and settings, so a
// name that could leave Scenes/ ("..", an absolute path, a backslash, an empty part) is refused.
class BuiltinSceneSource final : public SceneSource {
 public:
  explicit BuiltinSceneSource(std::filesystem::path dataPath, std::shared_ptr<AssetResolver> resolver = nullptr);

  bool HasScene(std::string_view name) override;
  // Throws ContentError for a refused name, a missing or unreadable file and bad content.
  void BuildScene(std::string_view name, Scene& scene) override;

  // Empty for a name this source may serve, otherwise why not.
  static std::string CheckSceneName(std::string_view name);
  // The file a valid name maps to.
  std::filesystem::path ScenePath(std::string_view name) const;

 private:
  std::filesystem::path m_dataPath;
  std::shared_ptr<AssetResolver> m_resolver;
};

}  // namespace engine
