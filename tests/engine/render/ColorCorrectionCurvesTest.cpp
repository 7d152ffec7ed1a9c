// [ColorCorrectionCurves] what the effect does to a colour, and its refusal to run without shaders.
#include "engine/render/ColorCorrectionCurves.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/content/Assets.h"
#include "engine/core/GameObject.h"
#include "support/PlayerFixture.h"

namespace {

using engine::AnimationCurve;
using engine::Color;
using engine::ColorCorrectionCurves;

class ColorCorrectionCurvesTest : public test::PlayerFixture {
 protected:
  static std::shared_ptr<engine::Shader> Shader() {
    return std::make_shared<engine::Shader>("curves", std::vector<std::string>{}, 2000);
  }
  ColorCorrectionCurves* Make(bool withShaders) {
    engine::GameObject* object = engine::GameObject::Create("camera");
    // Keeps the new component from becoming active before its shader fields are filled.
    object->SetActive(false);
    auto* effect = object->AddComponent<ColorCorrectionCurves>();
    if (withShaders) {
      effect->colorCorrectionCurvesShader = Shader();
      effect->simpleColorCorrectionCurvesShader = Shader();
      effect->colorCorrectionSelectiveShader = Shader();
    }
    object->SetActive(true);
    return effect;
  }
};

TEST_F(ColorCorrectionCurvesTest, ApplyRunsTheCurvesThenTheSaturation) {
  struct Case {
    const char* what;
    float saturation;
    AnimationCurve red;
    Color in;
    Color out;
  };
  // Two keys with slopes of 1 make a straight line that returns its input.
  const AnimationCurve identity({{0, 0, 1, 1}, {1, 1, 1, 1}});
  const AnimationCurve inverted = AnimationCurve::Linear(0, 1, 1, 0);
  // 0.22 + 0.3535 = 0.5735; blue is 0 and adds nothing. Half saturation lies midway between colour
  // and grey, so red becomes (1 + 0.5735) / 2 = 0.787. Alpha passes through unchanged.
  const float grey = 0.22f * 1 + 0.707f * 0.5f;  // of (1, 0.5, 0)
  const Case cases[] = {
      {"identity", 1, identity, Color(1, 0.5f, 0, 0.3f), Color(1, 0.5f, 0, 0.3f)},
      {"greyscale", 0, identity, Color(1, 0.5f, 0, 0.3f), Color(grey, grey, grey, 0.3f)},
      {"half saturated", 0.5f, identity, Color(1, 0.5f, 0, 1), Color((1 + grey) / 2, (0.5f + grey) / 2, grey / 2, 1)},
      {"red inverted", 1, inverted, Color(0.25f, 0.5f, 0, 1), Color(0.75f, 0.5f, 0, 1)},
      {"clamped", 2, identity, Color(1.5f, 0, 0, 1), Color(1, 0, 0, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ColorCorrectionCurves* effect = Make(true);
    effect->saturation = c.saturation;
    effect->redChannel = c.red;
    EXPECT_TRUE(effect->Apply(c.in) == c.out) << effect->Apply(c.in);
  }
}

TEST_F(ColorCorrectionCurvesTest, WithoutItsShadersItTurnsItselfOffFromItsStart) {
  ColorCorrectionCurves* bare = Make(false);
  EXPECT_TRUE(bare->enabled()) << "its maker has until the next frame";
  ColorCorrectionCurves* late = Make(false);
  // Assigned after activation but before the first frame, which is still in time.
  late->colorCorrectionCurvesShader = late->simpleColorCorrectionCurvesShader = late->colorCorrectionSelectiveShader =
      Shader();
  player().RunFrame(0.02f);
  EXPECT_FALSE(bare->enabled());
  EXPECT_TRUE(late->enabled());
  EXPECT_TRUE(log().Contains("ColorCorrectionCurves on camera: a shader is missing"));
  ColorCorrectionCurves* ready = late;
  ready->colorCorrectionSelectiveShader.reset();
  // The effect has already started, so enabling it again checks the shaders at once: no frame runs
  // before it is found off.
  ready->SetEnabled(false);
  ready->SetEnabled(true);
  EXPECT_FALSE(ready->enabled());
}

}  // namespace
