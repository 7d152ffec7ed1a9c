#include "engine/builtin/EngineContent.h"

#include <stdexcept>

#include "engine/audio/AudioComponents.h"
#include "engine/core/Player.h"
#include "engine/core/SceneManager.h"
#include "engine/meshbake/CombinedMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/NavMesh.h"
#include "engine/render/ColorCorrectionCurves.h"
#include "engine/render/RenderComponents.h"
#include "engine/widgets/WidgetComponents.h"

namespace engine {

void RegisterEngineComponents() {
  // Each engine folder whose types gain authored fields adds its Register call here. The core's own
  // types have none: the Transform is authored by the "transform" block and behaviours come from the game.
  RegisterRenderComponents();
  RegisterWidgetComponents();
  RegisterPhysicsComponents();
  RegisterAudioComponents();
  RegisterNavigationComponents();
  RegisterImageEffectComponents();
  RegisterMeshBakeComponents();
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
