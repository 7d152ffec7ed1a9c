// A light, kept as data; and the quality settings that shape shadows. Main thread only.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {

enum class LightType { Spot, Directional, Point };

class Light final : public Behaviour {
  ENGINE_COMPONENT(Light)

 public:
  Light();
  ~Light() override;

  // Authored: "type", "color", "intensity", "shadowBias".
  LightType type = LightType::Directional;
  Color color = Color(1, 1, 1, 1);
  float intensity = 1.0f;
  float shadowBias = 0.05f;
};

// Process-wide, as a device has one quality level at a time.
class QualitySettings {
 public:
  static int shadowCascades();
  static void SetShadowCascades(int cascades);
  static float shadowDistance();
  static void SetShadowDistance(float distance);
  static int pixelLightCount();
  static void SetPixelLightCount(int count);
  // Back to the defaults (4 cascades, 150 units, 4 pixel lights): for a new run.
  static void Reset();
};

}  // namespace engine
