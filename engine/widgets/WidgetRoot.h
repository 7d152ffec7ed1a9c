// The root of a UI: the object every window lives under. It decides how many virtual pixels the
// screen's height is (the "active height") and scales its transform so that one virtual pixel is one
// local unit of the widgets below it. The pixel size adjustment converts real screen pixels into
// virtual ones. Main thread only.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

class WidgetRoot final : public Behaviour {
  ENGINE_COMPONENT(WidgetRoot)

 public:
  enum class Scaling { Flexible, Constrained, ConstrainedOnMobiles };

  WidgetRoot();
  ~WidgetRoot() override;

  // Authored.
  Scaling scalingStyle = Scaling::Constrained;
  int manualWidth = 1280;
  int manualHeight = 720;
  int minimumHeight = 320;
  int maximumHeight = 1536;
  bool fitWidth = false;
  bool fitHeight = true;

  // The virtual height of the screen, for the current screen size.
  int activeHeight() const;
  // Virtual pixels per screen pixel: activeHeight / screen height.
  float pixelSizeAdjustment() const;
  // The same for a screen `height` pixels high.
  float GetPixelSizeAdjustment(int height) const;

  // Enabled roots, in the order they were enabled.
  static const std::vector<WidgetRoot*>& list();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void ApplyScale();
};

}  // namespace engine
