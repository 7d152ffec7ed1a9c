// The colour-correction-curves image effect on a camera's object: each channel through its own curve,
// then the saturation (0 grey, 1 unchanged). Headless, nothing is drawn: Apply tells what the effect
// does to a colour. It needs its three shaders: at its Start, and at every enabling after that, a
// missing one makes it warn, naming the object, and turn itself off. (Not before its Start, so that
// whoever adds it has until the next frame to hand it the shaders.) Main thread only.
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"

namespace engine {

class Shader;

class ColorCorrectionCurves final : public Behaviour {
  ENGINE_COMPONENT(ColorCorrectionCurves)

 public:
  ColorCorrectionCurves();

  std::shared_ptr<Shader> colorCorrectionCurvesShader;
  std::shared_ptr<Shader> simpleColorCorrectionCurvesShader;
  std::shared_ptr<Shader> colorCorrectionSelectiveShader;
  float saturation = 1.0f;
  // Identity curves (0, 0) to (1, 1) until set.
  AnimationCurve redChannel;
  AnimationCurve greenChannel;
  AnimationCurve blueChannel;

  bool HasShaders() const;
  // The colour as the effect leaves it; alpha untouched. Channels are clamped to 0..1 before and after.
  Color Apply(Color color) const;

 protected:
  void Start() override;
  void OnEnable() override;

 private:
  void CheckShaders();
  bool m_started = false;
};

// Lets content name ColorCorrectionCurves with its fields. Once, at start-up.
void RegisterImageEffectComponents();

}  // namespace engine
