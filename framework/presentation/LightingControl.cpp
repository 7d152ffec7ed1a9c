/*
 * Applies a scene's lighting choices once, in Start: global frame and screen settings first, then
 * probe textures, then shader keywords, and last the main light's active state. Shadows and
 * ambient follow the class-wide EnableShadows and EnableAdvancedAmbient, so those must be set
 * before the component starts. Fog follows the component's own field.
 */
#include "framework/presentation/LightingControl.h"

#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/render/Light.h"
#include "framework/core/UnitBase.h"
#include "framework/presentation/BuildTransparency.h"

namespace {

// An unset texture is still passed on; only an unset material skips the call.
void SetMainTexture(const std::shared_ptr<engine::Material>& material, const char* property,
                    std::shared_ptr<engine::Texture> texture) {
  if (material) material->SetTexture(property, std::move(texture));
}

}  // namespace

void LightingControl::Start() {
  engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
  engine::Application::SetTargetFrameRate(30);

  // These reductions apply on mobile alone; elsewhere the bias, resolution and shadow settings
  // stay as they were.
  if (engine::Application::isMobilePlatform()) {
    if (mainSceneLight)
      if (auto* light = mainSceneLight->GetComponent<engine::Light>()) light->shadowBias = 0.125f;
    // Each start halves a tall screen again: two starts on 1800 pixels give 450.
    if (engine::Screen::height() > 800)
      engine::Screen::SetResolution(engine::Screen::width() / 2, engine::Screen::height() / 2, true);
    engine::QualitySettings::SetShadowCascades(1);
    engine::QualitySettings::SetShadowDistance(100.0f);
  }

  SetMainTexture(LitMat, "_MainTex", LitProbe);
  SetMainTexture(AmbientMat, "_MainTex", AmbientProbe);
  SetMainTexture(EdgeLitMat, "_MainTex", EdgeLitProbe);
  SetMainTexture(SkyboxMat, "_Tex", SkyBoxMap);

  for (const auto& material : modifiedMaterials) {
    if (!material) continue;
    if (EnableShadows)
      material->EnableKeyword("SHADOW_ON");
    else
      material->DisableKeyword("SHADOW_ON");
    if (EnableAdvancedAmbient)
      material->EnableKeyword("ADVAMBIENT_ON");
    else
      material->DisableKeyword("ADVAMBIENT_ON");
    // Fog has a keyword for each state, so both are written to leave exactly one of them enabled.
    if (AdvancedFog) {
      material->EnableKeyword("ADVFOG_ON");
      material->DisableKeyword("ADVFOG_OFF");
    } else {
      material->DisableKeyword("ADVFOG_ON");
      material->EnableKeyword("ADVFOG_OFF");
    }
  }
  // The same switch drives the light's whole object, so with shadows off the light itself goes out
  // too.
  if (mainSceneLight) mainSceneLight->SetActive(EnableShadows);
}

void RegisterLightingComponents() {
  using GameCommon::GameUnitCreater;
  // The static switches are not among these fields; the registered Shadows field is separate from
  // EnableShadows.
  GameUnitCreater::RegisterGameType<LightingControl>()
      .Field("dynamicPerfAdjust", &LightingControl::dynamicPerfAdjust)
      .Field("Shadows", &LightingControl::Shadows)
      .Field("AdvancedAmbient", &LightingControl::AdvancedAmbient)
      .Field("AdvancedFog", &LightingControl::AdvancedFog)
      .Field("LitProbe", &LightingControl::LitProbe)
      .Field("AmbientProbe", &LightingControl::AmbientProbe)
      .Field("EdgeLitProbe", &LightingControl::EdgeLitProbe)
      .Field("SkyBoxMap", &LightingControl::SkyBoxMap)
      .Field("mainSceneLight", &LightingControl::mainSceneLight)
      .Field("modifiedMaterials", &LightingControl::modifiedMaterials)
      .Field("LitMat", &LightingControl::LitMat)
      .Field("AmbientMat", &LightingControl::AmbientMat)
      .Field("EdgeLitMat", &LightingControl::EdgeLitMat)
      .Field("SkyboxMat", &LightingControl::SkyboxMat);
  BuildTransparency::Register();
}
