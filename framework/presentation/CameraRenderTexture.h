// Renders a camera into a texture that a UI widget shows: the first SetTargetTexture makes a render
// texture of the screen's size without a depth buffer and makes it the camera's target; every call
// shows that texture in the widget it is given; once the texture is destroyed the next call makes another.
// Main thread only.
#pragma once

#include <memory>

#include "engine/core/AssetPtr.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/widgets/WidgetBasicSprite.h"

class CameraRenderTexture final : public engine::Behaviour {
  ENGINE_COMPONENT(CameraRenderTexture)

 public:
  // A widget is needed (std::invalid_argument). Without `cam` the texture is made and shown, and no
  // camera draws into it.
  void SetTargetTexture(engine::WidgetTexture* widget);

  engine::Ref<engine::Camera> cam;

  // Null once destroyed.
  std::shared_ptr<engine::RenderTexture> renderTexture() const { return mainRenderTexture.lock(); }

 private:
  engine::AssetPtr<engine::RenderTexture> mainRenderTexture;
};
