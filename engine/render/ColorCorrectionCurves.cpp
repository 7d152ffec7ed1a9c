/*
 * Computes the colour correction for a single colour and switches the component off when a shader
 * is missing. Start and OnEnable both lead to CheckShaders, with m_started holding back the check
 * for an enabling that comes before Start. Apply reads only the curves and the saturation, so it
 * gives its answer whatever the state of the shaders.
 */
#include "engine/render/ColorCorrectionCurves.h"

#include <algorithm>

#include "engine/content/Assets.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

// Two keys with slope 1 at both ends make a straight line, so a channel comes out as it went in.
AnimationCurve Identity() { return AnimationCurve({Keyframe(0, 0, 1, 1), Keyframe(1, 1, 1, 1)}); }

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

}  // namespace

ColorCorrectionCurves::ColorCorrectionCurves()
    : redChannel(Identity()), greenChannel(Identity()), blueChannel(Identity()) {}

bool ColorCorrectionCurves::HasShaders() const {
  return colorCorrectionCurvesShader && simpleColorCorrectionCurvesShader && colorCorrectionSelectiveShader;
}

Color ColorCorrectionCurves::Apply(Color color) const {
  const float r = Clamp01(redChannel.Evaluate(Clamp01(color.r)));
  const float g = Clamp01(greenChannel.Evaluate(Clamp01(color.g)));
  const float b = Clamp01(blueChannel.Evaluate(Clamp01(color.b)));
  // The luminance weights of the screen's primaries.
  const float luminance = 0.22f * r + 0.707f * g + 0.071f * b;
  // Moves a channel away from or towards the luminance: at luminance 0.5, a channel of 0.8 becomes
  // 0.65 with saturation 0.5, and 1.1, clamped to 1, with saturation 2.
  auto saturate = [&](float channel) { return Clamp01(luminance + (channel - luminance) * saturation); };
  return Color(saturate(r), saturate(g), saturate(b), color.a);
}

void ColorCorrectionCurves::Start() {
  m_started = true;
  CheckShaders();
}

void ColorCorrectionCurves::OnEnable() {
  if (m_started) CheckShaders();
}

void ColorCorrectionCurves::CheckShaders() {
  if (HasShaders()) return;
  Debug::LogWarning("ColorCorrectionCurves on " + gameObject()->name() +
                    ": a shader is missing; the effect turns itself off");
  SetEnabled(false);
}

void RegisterImageEffectComponents() {
  ComponentRegistry::Register<ColorCorrectionCurves>()
      .Field("colorCorrectionCurvesShader", &ColorCorrectionCurves::colorCorrectionCurvesShader)
      .Field("simpleColorCorrectionCurvesShader", &ColorCorrectionCurves::simpleColorCorrectionCurvesShader)
      .Field("colorCorrectionSelectiveShader", &ColorCorrectionCurves::colorCorrectionSelectiveShader)
      .Field("saturation", &ColorCorrectionCurves::saturation)
      .Field("redChannel", &ColorCorrectionCurves::redChannel)
      .Field("greenChannel", &ColorCorrectionCurves::greenChannel)
      .Field("blueChannel", &ColorCorrectionCurves::blueChannel);
}

}  // namespace engine
