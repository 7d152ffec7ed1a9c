/*
 * Creates the texture and binds it to the camera in one step, so a later change of screen size or
 * cam has no effect while that texture lives.
 */
#include "framework/presentation/CameraRenderTexture.h"

#include <stdexcept>

#include "engine/core/Screen.h"

void CameraRenderTexture::SetTargetTexture(engine::WidgetTexture* widget) {
  if (!widget) throw std::invalid_argument("no texture widget was given");
  if (!mainRenderTexture) {
    mainRenderTexture = std::make_shared<engine::RenderTexture>(engine::Screen::width(), engine::Screen::height(), 0);
    if (engine::Camera* camera = cam.Get()) camera->SetTargetTexture(mainRenderTexture);
  }
  widget->SetMainTexture(mainRenderTexture);
}
