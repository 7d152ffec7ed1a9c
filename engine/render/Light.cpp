/*
 * Holds the quality settings in one process-wide object that the static accessors read and write;
 * a light itself needs no code beyond its construction.
 */
#include "engine/render/Light.h"

namespace engine {
namespace {

struct Quality {
  int shadowCascades = 4;
  float shadowDistance = 150.0f;
  int pixelLightCount = 4;
};

// Built at the first call, so static initialisers elsewhere can use the settings whatever the
// order of initialisation.
Quality& TheQuality() {
  static Quality quality;
  return quality;
}

}  // namespace

Light::Light() = default;
Light::~Light() = default;

int QualitySettings::shadowCascades() { return TheQuality().shadowCascades; }
void QualitySettings::SetShadowCascades(int cascades) { TheQuality().shadowCascades = cascades; }
float QualitySettings::shadowDistance() { return TheQuality().shadowDistance; }
void QualitySettings::SetShadowDistance(float distance) { TheQuality().shadowDistance = distance; }
int QualitySettings::pixelLightCount() { return TheQuality().pixelLightCount; }
void QualitySettings::SetPixelLightCount(int count) { TheQuality().pixelLightCount = count; }
// Assigns a fresh object, so the defaults stand in one place, the struct's initialisers.
void QualitySettings::Reset() { TheQuality() = Quality(); }

}  // namespace engine
