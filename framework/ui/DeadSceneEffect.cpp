/*
 * Turns the main camera's picture grey and back by enabling or disabling one shared
 * colour-correction component, created on demand.
 */
#include "framework/ui/DeadSceneEffect.h"

#include <memory>
#include <string_view>

#include "engine/content/Assets.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "framework/resources/ResourceManager.h"

engine::Ref<engine::ColorCorrectionCurves> DeadSceneEffect::colorCur;

namespace {

std::shared_ptr<engine::Shader> LoadShader(std::string_view path) {
  return std::dynamic_pointer_cast<engine::Shader>(ResourceManager::LoadAsset(path, {}, LoaderType::None));
}

// Returns an empty Ref without a main camera, so the next call of ShowDeadSceneEffect tries again.
engine::Ref<engine::ColorCorrectionCurves> MakeEffect() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return {};
  auto* effect = camera->gameObject()->AddComponent<engine::ColorCorrectionCurves>();
  if (!effect) return {};
  // A shader that does not load leaves the effect to turn itself off at its start, with its warning.
  effect->colorCorrectionCurvesShader = LoadShader("Shaders/ColorCorrectionCurves");
  effect->simpleColorCorrectionCurvesShader = LoadShader("Shaders/ColorCorrectionCurvesSimple");
  effect->colorCorrectionSelectiveShader = LoadShader("Shaders/ColorCorrectionSelective");
  effect->saturation = 0.0f;
  // A straight line of slope 1 from (0, 0) to (1, 1): an input of 0.5 stays 0.5, so the channels
  // are unchanged and only the saturation alters the picture.
  const engine::AnimationCurve identity({engine::Keyframe(0, 0, 1, 1), engine::Keyframe(1, 1, 1, 1)});
  effect->redChannel = identity;
  effect->greenChannel = identity;
  effect->blueChannel = identity;
  return effect;
}

}  // namespace

void DeadSceneEffect::ShowDeadSceneEffect(bool show) {
  // Also runs when hiding, so a first call with false creates the effect and then disables it
  // below.
  if (!colorCur) colorCur = MakeEffect();
  if (show) {
    if (colorCur)
      colorCur->SetEnabled(true);
    else
      engine::Debug::LogError("if (colorCur == null)");
  } else if (colorCur) {
    colorCur->SetEnabled(false);
  }
}
