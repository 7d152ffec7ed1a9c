#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Ref.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderTexture.h"

namespace engine {
namespace {

std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> cameras;
  return cameras;
}

// A Ref: an OnRenderObject may destroy the camera that is rendering.
Ref<Camera> g_current;
const char kRenderHookKey = 0;

}  // namespace

// A camera that an OnRenderObject disables or destroys renders no more this frame; one it enables
// waits for the next.
void Camera::RenderAll(void (*renderObjects)()) {
  std::vector<Camera*> cameras = Enabled();
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  const std::vector<Ref<Camera>> order(cameras.begin(), cameras.end());
  for (const Ref<Camera>& ref : order) {
    Camera* camera = ref.Get();
    if (!camera || !camera->isActiveAndEnabled()) continue;
    ++camera->m_renderCount;
    g_current = camera;
    renderObjects();
    g_current = nullptr;
  }
}

Camera::Camera() = default;
Camera::~Camera() = default;

Camera* Camera::main() {
  for (Camera* camera : Enabled())
    if (camera->gameObject()->CompareTag("MainCamera")) return camera;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() { return Enabled(); }

Camera* Camera::current() { return g_current.Get(); }

float Camera::aspect() const {
  const float targetWidth = static_cast<float>(m_targetTexture ? m_targetTexture->width() : Screen::width());
  const float targetHeight = static_cast<float>(m_targetTexture ? m_targetTexture->height() : Screen::height());
  const float width = targetWidth * rect.width;
  const float height = targetHeight * rect.height;
  if (!(width > 0.0f && height > 0.0f)) return targetWidth / targetHeight;
  return width / height;
}

void Camera::OnEnable() {
  // The render step starts with the first camera that could take part in it.
  Player::AddRenderHook(&kRenderHookKey, &Camera::RenderAll);
  Enabled().push_back(this);
}

void Camera::OnDisable() {
  auto& cameras = Enabled();
  cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

}  // namespace engine
