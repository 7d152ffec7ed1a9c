// A planar reflection on a flat object (a mirror or water, whose local up is the surface normal): each
// time a camera is about to draw the object, the scene mirrored in the object's plane is rendered into
// a square texture from a hidden reflection camera kept for that camera, and the texture
// ("_ReflectionTex") and the matrix that takes the object's points to that texture ("_ProjMatrix") go
// to the object's materials. A mirror seen during a reflection render is not rendered again, by this
// or any other mirror. Main thread only, inside the rendering of each camera.
#pragma once

#include <memory>
#include <unordered_map>

#include "engine/core/AssetPtr.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

class MirrorReflection final : public engine::Behaviour {
  ENGINE_COMPONENT(MirrorReflection)

 public:
  MirrorReflection();
  ~MirrorReflection() override;

  bool m_DisablePixelLights = true;
  int m_TextureSize = 256;
  float m_ClipPlaneOffset = 0.07f;
  int m_ReflectLayers = -1;

  // The reflection in the plane (a, b, c, d) of unit normal (a, b, c): rows as the reflection formula.
  static void CalculateReflectionMatrix(engine::Matrix4x4& reflectionMat, engine::Vector4 plane);
  // Makes the projection's near plane the camera-space plane `clipPlane`.
  static void CalculateObliqueMatrix(engine::Matrix4x4& projection, engine::Vector4 clipPlane);
  static float sgn(float a);
  // What "_ProjMatrix" is for `camera` looking at an object placed by `localToWorld` with the lossy
  // scale `lossyScale`: the object's points, times their scale, to texture space (divide by w).
  static engine::Matrix4x4 ProjectionFor(const engine::Camera& camera, const engine::Matrix4x4& localToWorld,
                                         engine::Vector3 lossyScale);

  // Read by tests and tools: the current texture and the hidden camera kept for `camera`.
  // Null before the first reflection render, and once destroyed (the next render makes another).
  std::shared_ptr<engine::RenderTexture> reflectionTexture() const { return m_ReflectionTexture.lock(); }
  engine::Camera* ReflectionCameraFor(const engine::Camera& camera) const;
  static bool insideRendering() { return s_InsideRendering; }

 protected:
  void OnWillRenderObject() override;
  void OnDisable() override;

 private:
  engine::Camera& CreateMirrorObjects(engine::Camera& currentCamera);
  static void UpdateCameraModes(const engine::Camera& src, engine::Camera* dest);
  engine::Vector4 CameraSpacePlane(const engine::Camera& cam, engine::Vector3 pos, engine::Vector3 normal,
                                   float sideSign) const;
  void RenderReflection(engine::Camera& currentCamera);

  // Keyed by the rendering camera's instance id; the camera itself may be gone.
  std::unordered_map<int, engine::Ref<engine::Camera>> m_ReflectionCameras;
  engine::AssetPtr<engine::RenderTexture> m_ReflectionTexture;
  int m_OldReflectionTextureSize = 0;
  static bool s_InsideRendering;
};
