// A camera: how the scene is looked at. Headless, it keeps the settings that placement and UI code
// read (projection, size, clip planes, depth, culling mask, viewport, target texture). Camera::main()
// is the first enabled camera, active in the hierarchy, on an object tagged "MainCamera".
//
// The render step (frame step 5, after LateUpdate and before the GUI pass; see Player.h): every enabled
// camera renders in depth order, lower depths first and equal depths in the order they were enabled.
// Rendering counts, sets Camera::current(), tells the behaviours on the objects of the renderers it
// will draw (OnWillRenderObject: visible in the hierarchy, with a material, on a layer of the culling
// mask, world bounds meeting the view), draws and then runs OnRenderObject on every behaviour that has
// it, once per camera. A camera with a target texture draws into its pixels (RenderTarget.h); one
// drawing to the screen draws nothing in the frame, as nobody looks at the screen of a headless run: the
// screen's pixels are drawn when they are read (ScreenCapture.h). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/AssetPtr.h"
#include "engine/core/Behaviour.h"
#include "engine/core/EnumNames.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace engine {

class Material;
class RenderTexture;

// What a camera does to its viewport before it draws. Headless there is no sky: Skybox clears to the
// background colour too.
enum class CameraClearFlags : std::int32_t { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
EnumNameTable<CameraClearFlags> CameraClearFlagsNames();

// Which depth textures a camera renders besides its image: a set of bits.
enum class DepthTextureMode : std::int32_t { None = 0, Depth = 1, DepthNormals = 2, MotionVectors = 4 };
constexpr DepthTextureMode operator|(DepthTextureMode a, DepthTextureMode b) {
  return static_cast<DepthTextureMode>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

// Process-wide drawing switches, as a device's graphics state has them.
class GL {
 public:
  // Mirrored renders flip the winding of every triangle: culling keeps the other faces while this is on.
  static bool invertCulling;
};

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

  // Null: the camera draws to the screen, as it does once its texture was destroyed.
  std::shared_ptr<RenderTexture> targetTexture() const;
  void SetTargetTexture(std::shared_ptr<RenderTexture> texture);

  // Width over height of what the viewport covers of the target texture, or of the screen without one.
  // A viewport without area gives the whole target's aspect.
  float aspect() const;
  // Until reset, the aspect is this value instead.
  void SetAspect(float aspect) { m_aspect = aspect; }
  void ResetAspect() { m_aspect.reset(); }

  // How many times this camera has rendered.
  int renderCount() const { return m_renderCount; }

  // ---- Drawing ----
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor = Color(49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 5.0f / 255.0f);
  // One render now, into the target texture or the screen, whether the camera is enabled or not (counted
  // like the render step's; no OnRenderObject pass).
  void Render();
  DepthTextureMode depthTextureMode = DepthTextureMode::None;
  // Placement: world, viewport and screen points, all from the matrices below (see Math.h for the
  // axes). A viewport point is (0, 0) at the bottom left of the camera's rect and (1, 1) at its top
  // right, its z the depth in world units along the camera's forward; a screen point is in pixels of
  // the target from its bottom left, with the same z. The camera's scale plays no part.
  // From the transform and the lens, unless set; the Reset calls go back to that.
  Matrix4x4 worldToCameraMatrix() const;
  void SetWorldToCameraMatrix(const Matrix4x4& matrix) { m_worldToCamera = matrix; }
  void ResetWorldToCameraMatrix() { m_worldToCamera.reset(); }
  Matrix4x4 projectionMatrix() const;
  void SetProjectionMatrix(const Matrix4x4& matrix) { m_projection = matrix; }
  void ResetProjectionMatrix() { m_projection.reset(); }
  // The viewport in pixels of the target.
  Rect pixelRect() const;
  // A point in the camera's own plane has no projection: it is answered as the viewport's centre.
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // From the near plane through the screen point (its z ignored), away from the camera.
  Ray ScreenPointToRay(Vector3 screen) const;
  Ray ViewportPointToRay(Vector3 viewport) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The render step, run by the Player with its OnRenderObject pass.
  static void RenderAll(void (*renderObjects)());
  // Counts the render, makes this camera current, tells the behaviours of the renderers it will draw
  // and draws; the previous current camera is current again afterwards.
  void RenderOnce();

  AssetPtr<RenderTexture> m_targetTexture;
  std::optional<Matrix4x4> m_worldToCamera;
  std::optional<Matrix4x4> m_projection;
  std::optional<float> m_aspect;
  // In the render step a camera drawing to the screen draws nothing (see the top).
  bool m_drawsOnlyIntoTextures = false;
  int m_renderCount = 0;
};

// The sky a camera clearing to its skybox draws: its material, when set, replaces the scene's.
class Skybox final : public Behaviour {
  ENGINE_COMPONENT(Skybox)

 public:
  std::shared_ptr<Material> material;
};

// Lets a camera draw lens flares.
class FlareLayer final : public Behaviour {
  ENGINE_COMPONENT(FlareLayer)
};

}  // namespace engine
