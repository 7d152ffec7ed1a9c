// A camera: how the scene is looked at. Headless, it keeps the settings that placement and UI code
// read (projection, size, clip planes, depth, culling mask, viewport, target texture). Camera::main()
// is the first enabled camera, active in the hierarchy, on an object tagged "MainCamera".
//
// The render step (frame step 5, after LateUpdate and before the GUI pass; see Player.h): every enabled
// camera renders in depth order, lower depths first and equal depths in the order they were enabled.
// Rendering draws no pixels; it counts, sets Camera::current() and then runs OnRenderObject on every
// behaviour that has it, once per camera. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Rect.h"

namespace engine {

class RenderTexture;

class Camera final : public Behaviour {
  ENGINE_COMPONENT(Camera)

 public:
  Camera();
  ~Camera() override;

  // Null when no camera qualifies.
  static Camera* main();
  // Enabled cameras on active objects, in the order they were enabled.
  static std::vector<Camera*> allCameras();
  // The camera rendering now, inside the render step (its OnRenderObject pass included); null otherwise.
  static Camera* current();

  bool orthographic = false;
  float orthographicSize = 5.0f;
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;
  int cullingMask = -1;
  // The viewport, as fractions of the target (the screen, or the target texture). Kept as set, even
  // outside 0..1: a shaken viewport lies a little off the screen's edges.
  Rect rect = Rect(0.0f, 0.0f, 1.0f, 1.0f);

  // Null: the camera draws to the screen.
  const std::shared_ptr<RenderTexture>& targetTexture() const { return m_targetTexture; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { m_targetTexture = std::move(texture); }

  // Width over height of what the viewport covers of the target texture, or of the screen without one.
  // A viewport without area gives the whole target's aspect.
  float aspect() const;

  // How many times this camera has rendered.
  int renderCount() const { return m_renderCount; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The render step, run by the Player with its OnRenderObject pass.
  static void RenderAll(void (*renderObjects)());

  std::shared_ptr<RenderTexture> m_targetTexture;
  int m_renderCount = 0;
};

}  // namespace engine
