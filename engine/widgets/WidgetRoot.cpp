/*
 * Turns the screen's size into a virtual height and scales the root's transform to match. The
 * scale is set on enabling and again in each Update, so a resized screen or an edited setting
 * takes effect by itself. Enabled roots register in a static list, whose first entry serves popup
 * lists that have no root above them.
 */
#include "engine/widgets/WidgetRoot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

std::vector<WidgetRoot*>& Roots() {
  static std::vector<WidgetRoot*> roots;
  return roots;
}

}  // namespace

WidgetRoot::WidgetRoot() = default;
WidgetRoot::~WidgetRoot() = default;

const std::vector<WidgetRoot*>& WidgetRoot::list() { return Roots(); }

int WidgetRoot::activeHeight() const {
  const int screenHeight = std::max(1, Screen::height());
  const int screenWidth = std::max(1, Screen::width());
  // std::clamp needs minimumHeight <= maximumHeight. With 320 and 1536, a 1080 screen stays 1080
  // and a 2160 one becomes 1536.
  if (scalingStyle == Scaling::Flexible) return std::clamp(screenHeight, minimumHeight, maximumHeight);
  const float screenAspect = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
  const float designAspect = static_cast<float>(manualWidth) / static_cast<float>(std::max(1, manualHeight));
  // Fitting the width on a screen narrower than the design makes the virtual height grow.
  const int byWidth = static_cast<int>(std::lround(static_cast<float>(manualWidth) / screenAspect));
  // For a 1280x720 design, a 1024x768 screen is narrower (1.33 < 1.78) and gets 960; a wider one
  // keeps 720.
  if (fitWidth && fitHeight) return screenAspect < designAspect ? byWidth : manualHeight;
  if (fitWidth) return byWidth;
  return manualHeight;
}

float WidgetRoot::GetPixelSizeAdjustment(int height) const {
  height = std::max(1, height);
  if (scalingStyle == Scaling::Flexible) {
    if (height > maximumHeight) return static_cast<float>(maximumHeight) / static_cast<float>(height);
    if (height < minimumHeight) return static_cast<float>(minimumHeight) / static_cast<float>(height);
    return 1.0f;
  }
  // The virtual height still comes from the current screen; `height` is only the divisor.
  return static_cast<float>(activeHeight()) / static_cast<float>(height);
}

float WidgetRoot::pixelSizeAdjustment() const { return GetPixelSizeAdjustment(Screen::height()); }

void WidgetRoot::OnEnable() {
  Roots().push_back(this);
  ApplyScale();
}

void WidgetRoot::OnDisable() {
  auto& roots = Roots();
  roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
}

void WidgetRoot::Update() { ApplyScale(); }

void WidgetRoot::ApplyScale() {
  // Two world units span the screen's height, as an orthographic UI camera of size 1 sees it.
  const float scale = 2.0f / static_cast<float>(std::max(1, activeHeight()));
  transform()->SetLocalScale(Vector3(scale, scale, scale));
}

}  // namespace engine
