// The greyscale "dead" screen: a colour-correction-curves effect on the main camera with saturation 0,
// made on first use and made again once its camera is gone. Main thread only.
#pragma once

#include "engine/core/Ref.h"
#include "engine/render/ColorCorrectionCurves.h"

class DeadSceneEffect {
 public:
  // The effect; none until ShowDeadSceneEffect first made one, or once it was destroyed.
  static engine::Ref<engine::ColorCorrectionCurves> colorCur;

  // Switches the effect on or off; on without a main camera to carry it logs "if (colorCur == null)".
  static void ShowDeadSceneEffect(bool show);
};
