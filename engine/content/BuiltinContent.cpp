#include "engine/content/BuiltinContent.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/content/BundleFormat.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/Template.h"
#include "engine/core/Debug.h"
#include "engine/core/Player.h"
#include "engine/render/RenderComponents.h"
#include "engine/widgets/WidgetComponents.h"

namespace engine {
namespace {

constexpr std::string_view kScenesFolder = "Scenes/";
constexpr std::string_view kSceneExtension = ".json";

}  // namespace

void RegisterEngineComponents() {
  // The engine's component folders (render, audio, physics, ...) add their Register calls here as
  // their types gain authored fields. The core's own types have none: the Transform is authored by
  // the "transform" block and behaviours come from the game.
  RegisterRenderComponents();
  RegisterWidgetComponents();
}

BuiltinSceneSource::BuiltinSceneSource(std::filesystem::path dataPath, std::shared_ptr<AssetResolver> resolver)
    : m_dataPath(std::move(dataPath)), m_resolver(std::move(resolver)) {}

std::string BuiltinSceneSource::CheckSceneName(std::string_view name) {
  if (std::string why = bundle::CheckRelativePath(name); !why.empty()) return why;
  if (!name.starts_with(kScenesFolder)) return "built-in scene names start with \"Scenes/\"";
  return {};
}

std::filesystem::path BuiltinSceneSource::ScenePath(std::string_view name) const {
  std::string relative(name);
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
  std::error_code ec;
  return std::filesystem::is_regular_file(ScenePath(name), ec);
}

void BuiltinSceneSource::BuildScene(std::string_view name, Scene& scene) {
  const std::string source = std::string(name) + std::string(kSceneExtension);
  if (const std::string why = CheckSceneName(name); !why.empty())
    throw ContentError(source, "", "refused the scene name: " + why);
  std::ifstream in(ScenePath(name), std::ios::binary);
  if (!in) throw ContentError(source, "", "cannot open " + ScenePath(name).string());
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw ContentError(source, "", "cannot read " + ScenePath(name).string());
  TemplateLoader(m_resolver.get()).LoadScene(text.str(), source)->BuildInto(scene);
}

std::shared_ptr<BuiltinSceneSource> InstallBuiltinContent(Player& player, std::shared_ptr<AssetResolver> resolver) {
  if (Player::Current() != &player)
    throw std::logic_error("InstallBuiltinContent: the player given is not the current Player");
  RegisterEngineComponents();
  auto source = std::make_shared<BuiltinSceneSource>(player.dataPath(), std::move(resolver));
  SceneManager::AddSceneSource(source);
  return source;
}

}  // namespace engine
