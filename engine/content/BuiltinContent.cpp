/*
 * Serves scenes stored as JSON files under a data folder: one method tells whether a name has a
 * file, the other reads the file and builds its content into a scene. Both put the name through
 * the same check before it becomes a path, but a refused name is a logged warning in the first and
 * an exception in the second.
 */
#include "engine/content/BuiltinContent.h"

#include <fstream>
#include <sstream>

#include "engine/content/BundleFormat.h"
#include "engine/content/ContentError.h"
#include "engine/content/Template.h"
#include "engine/core/Debug.h"

namespace engine {
namespace {

constexpr std::string_view kScenesFolder = "Scenes/";
constexpr std::string_view kSceneExtension = ".json";

}  // namespace

BuiltinSceneSource::BuiltinSceneSource(std::filesystem::path dataPath, std::shared_ptr<AssetResolver> resolver)
    : m_dataPath(std::move(dataPath)), m_resolver(std::move(resolver)) {}

// Returns the reason for a refusal, or an empty string for a name that may be used.
std::string BuiltinSceneSource::CheckSceneName(std::string_view name) {
  if (std::string why = bundle::CheckRelativePath(name); !why.empty()) return why;
  if (!name.starts_with(kScenesFolder)) return "built-in scene names start with \"Scenes/\"";
  return {};
}

std::filesystem::path BuiltinSceneSource::ScenePath(std::string_view name) const {
  std::string relative(name);
  // Appended rather than replaced, so a dot in the name survives: "Scenes/Level.1" becomes
  // "Scenes/Level.1.json".
  relative.append(kSceneExtension);
  return m_dataPath / std::filesystem::path(relative);
}

bool BuiltinSceneSource::HasScene(std::string_view name) {
  // Other sources serve other names: only names meant for this folder deserve a warning.
  if (!name.starts_with(kScenesFolder) && !name.starts_with('/') && name.find("..") == std::string_view::npos &&
      name.find('\\') == std::string_view::npos)
    return false;
  if (const std::string why = CheckSceneName(name); !why.empty()) {
    Debug::LogWarning("Built-in scenes: refused the scene name '" + std::string(name) + "': " + why);
    return false;
  }
  // With an error code, a failed file query returns false instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(ScenePath(name), ec);
}

void BuiltinSceneSource::BuildScene(std::string_view name, Scene& scene) {
  const std::string source = std::string(name) + std::string(kSceneExtension);
  // Checked again because a caller may come here without asking HasScene first.
  if (const std::string why = CheckSceneName(name); !why.empty())
    throw ContentError(source, "", "refused the scene name: " + why);
  std::ifstream in(ScenePath(name), std::ios::binary);
  if (!in) throw ContentError(source, "", "cannot open " + ScenePath(name).string());
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw ContentError(source, "", "cannot read " + ScenePath(name).string());
  // The text is loaded in full before the scene is touched, so if LoadScene throws, nothing has
  // been built into it.
  TemplateLoader(m_resolver.get()).LoadScene(text.str(), source)->BuildInto(scene);
}

}  // namespace engine
