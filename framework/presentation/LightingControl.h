// Sets up a scene's lighting when the scene starts: probe and sky textures on authored materials,
// shader keywords for shadows, advanced ambient and advanced fog on a list of materials, and lighter
// shadow and screen settings on phones. Authored in scenes; its fields reach the scripts. Main thread
// only.
#pragma once

#include <memory>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/Cubemap.h"
#include "engine/content/Texture2D.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class LightingControl : public engine::Behaviour {
  ENGINE_COMPONENT(LightingControl)

 public:
  // Not read here.
  bool dynamicPerfAdjust = false;
  bool Shadows = false;
  // Not read here: EnableAdvancedAmbient decides.
  bool AdvancedAmbient = true;
  bool AdvancedFog = true;
  std::shared_ptr<engine::Texture2D> LitProbe;
  std::shared_ptr<engine::Texture2D> AmbientProbe;
  std::shared_ptr<engine::Texture2D> EdgeLitProbe;
  std::shared_ptr<engine::Cubemap> SkyBoxMap;
  static inline bool EnableShadows = true;
  static inline bool EnableAdvancedAmbient = true;
  // Not read here: the fog follows the component's AdvancedFog.
  static inline bool EnableAdvancedFog = false;
  engine::Ref<engine::GameObject> mainSceneLight;
  std::vector<std::shared_ptr<engine::Material>> modifiedMaterials;
  std::shared_ptr<engine::Material> LitMat;
  std::shared_ptr<engine::Material> AmbientMat;
  std::shared_ptr<engine::Material> EdgeLitMat;
  std::shared_ptr<engine::Material> SkyboxMat;

 protected:
  // The first frame. Unset materials, a missing light and missing list entries are skipped.
  void Start() override;
};

void RegisterLightingComponents();
