/*
 * Renders the mirrored scene for whichever camera is about to draw the object, then hands the
 * result to the object's materials. OnWillRenderObject checks its guards and opens a RenderScope;
 * RenderReflection then works in a fixed order: texture and hidden camera, camera settings,
 * mirrored view matrix, clipped projection, render, material properties. The clip plane is
 * computed from the mirrored view, so that view must be set first. One static flag shared by all
 * mirrors stops a reflection render from starting another. OnDisable destroys what the renders
 * created, and a later render builds it again.
 */
#include "framework/presentation/MirrorReflection.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"

namespace {

using engine::Matrix4x4;
using engine::Vector3;
using engine::Vector4;

// Layer 4 (water) never shows in a reflection: a water surface must not see itself.
constexpr int kWaterLayerBit = 1 << 4;

float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// Puts the shared flag and the pixel light count back however the reflection render ends.
class RenderScope {
 public:
  // The initialisers save the pixel light count before RenderReflection can set it to 0.
  explicit RenderScope(bool& flag) : m_flag(flag), m_pixelLights(engine::QualitySettings::pixelLightCount()) {
    m_flag = true;
  }
  // Runs on a throw as well as on a normal return. A flag left set would make OnWillRenderObject
  // return early in every mirror from then on. Culling is put to false, not to a saved value.
  ~RenderScope() {
    engine::QualitySettings::SetPixelLightCount(m_pixelLights);
    engine::GL::invertCulling = false;
    m_flag = false;
  }
  RenderScope(const RenderScope&) = delete;
  RenderScope& operator=(const RenderScope&) = delete;

 private:
  bool& m_flag;
  int m_pixelLights;
};

}  // namespace

bool MirrorReflection::s_InsideRendering = false;

MirrorReflection::MirrorReflection() = default;
MirrorReflection::~MirrorReflection() = default;

float MirrorReflection::sgn(float a) {
  if (a > 0.0f) return 1.0f;
  if (a < 0.0f) return -1.0f;
  return 0.0f;
}

// With the plane y = 2, given as (0, 1, 0, -2), m11 is -1 and m13 is 4, so a point at height 5
// lands at -5 + 4 = -1, as far below the plane as it was above. The formula holds only for a
// normal of unit length.
void MirrorReflection::CalculateReflectionMatrix(Matrix4x4& reflectionMat, Vector4 plane) {
  reflectionMat.m00 = 1.0f - 2.0f * plane.x * plane.x;
  reflectionMat.m01 = -2.0f * plane.x * plane.y;
  reflectionMat.m02 = -2.0f * plane.x * plane.z;
  reflectionMat.m03 = -2.0f * plane.w * plane.x;

  reflectionMat.m10 = -2.0f * plane.y * plane.x;
  reflectionMat.m11 = 1.0f - 2.0f * plane.y * plane.y;
  reflectionMat.m12 = -2.0f * plane.y * plane.z;
  reflectionMat.m13 = -2.0f * plane.w * plane.y;

  reflectionMat.m20 = -2.0f * plane.z * plane.x;
  reflectionMat.m21 = -2.0f * plane.z * plane.y;
  reflectionMat.m22 = 1.0f - 2.0f * plane.z * plane.z;
  reflectionMat.m23 = -2.0f * plane.w * plane.z;

  reflectionMat.m30 = 0.0f;
  reflectionMat.m31 = 0.0f;
  reflectionMat.m32 = 0.0f;
  reflectionMat.m33 = 1.0f;
}

void MirrorReflection::CalculateObliqueMatrix(Matrix4x4& projection, Vector4 clipPlane) {
  // The camera-space point that the projection takes to the far-plane corner on the side the clip
  // plane faces.
  const Vector4 q = projection.Inverse() * Vector4(sgn(clipPlane.x), sgn(clipPlane.y), 1.0f, 1.0f);
  // Scales the plane so that its dot product with q is 2. The clip w of q is 1, so its new depth
  // is 2 - 1 = 1 and the far plane still passes through that corner.
  const float scale = 2.0f / Dot(clipPlane, q);
  const Vector4 c(clipPlane.x * scale, clipPlane.y * scale, clipPlane.z * scale, clipPlane.w * scale);
  // Only the third row changes, so screen x, y and w stay as they were. The third and fourth rows
  // now add up to c, which puts depth at -w exactly on the clip plane.
  projection.m20 = c.x - projection.m30;
  projection.m21 = c.y - projection.m31;
  projection.m22 = c.z - projection.m32;
  projection.m23 = c.w - projection.m33;
}

// A zero scale component divides by 1: the object is flat on that axis and its points carry 0 there
// anyway, and the matrix stays finite.
Matrix4x4 MirrorReflection::ProjectionFor(const engine::Camera& camera, const Matrix4x4& localToWorld,
                                          Vector3 lossyScale) {
  const auto inverse = [](float s) { return s == 0.0f ? 1.0f : 1.0f / s; };
  const Matrix4x4 unscaled =
      localToWorld * Matrix4x4::Scale(Vector3(inverse(lossyScale.x), inverse(lossyScale.y), inverse(lossyScale.z)));
  // Takes clip coordinates from -w..w to 0..w: x = -w gives -0.5w + 0.5w = 0 and x = w gives w, so
  // the divide by w yields 0 to 1.
  const Matrix4x4 texture =
      Matrix4x4::TRS(Vector3(0.5f, 0.5f, 0.5f), engine::Quaternion::identity, Vector3(0.5f, 0.5f, 0.5f));
  return texture * camera.projectionMatrix() * camera.worldToCameraMatrix() * unscaled;
}

engine::Camera* MirrorReflection::ReflectionCameraFor(const engine::Camera& camera) const {
  const auto found = m_ReflectionCameras.find(camera.GetInstanceID());
  return found == m_ReflectionCameras.end() ? nullptr : found->second.Get();
}

void MirrorReflection::OnWillRenderObject() {
  engine::Renderer* renderer = gameObject()->GetComponent<engine::Renderer>();
  if (!isActiveAndEnabled() || !renderer || !renderer->sharedMaterial() || !renderer->enabled()) return;
  engine::Camera* camera = engine::Camera::current();
  // A nested call has to return before a scope is built, because that scope's destructor would
  // clear the flag and the inverted culling while the outer render is still running.
  if (!camera || s_InsideRendering) return;
  RenderScope scope(s_InsideRendering);
  if (m_TextureSize < 1)
    throw std::runtime_error("MirrorReflection on \"" + gameObject()->name() + "\": texture size " +
                             std::to_string(m_TextureSize) + " is below 1");
  RenderReflection(*camera);
}

void MirrorReflection::RenderReflection(engine::Camera& currentCamera) {
  engine::Camera& reflectionCamera = CreateMirrorObjects(currentCamera);
  engine::Transform& mirror = *transform();
  const Vector3 pos = mirror.position();
  const Vector3 normal = mirror.up();

  if (m_DisablePixelLights) engine::QualitySettings::SetPixelLightCount(0);
  UpdateCameraModes(currentCamera, &reflectionCamera);

  // The plane is moved along the normal by the clip offset. For a mirror at height 2 facing up
  // with offset 0.07, d is -2.07, which is the plane y = 2.07.
  const float d = -Vector3::Dot(normal, pos) - m_ClipPlaneOffset;
  const Vector4 reflectionPlane(normal.x, normal.y, normal.z, d);
  Matrix4x4 reflection = Matrix4x4::zero;
  CalculateReflectionMatrix(reflection, reflectionPlane);
  const Vector3 oldPos = currentCamera.transform()->position();
  const Vector3 newPos = reflection.MultiplyPoint(oldPos);
  // World points are mirrored first and then seen through the viewing camera's own view matrix.
  reflectionCamera.SetWorldToCameraMatrix(currentCamera.worldToCameraMatrix() * reflection);

  // Reads the view matrix set just above. Mirroring applies to both the plane's point and its
  // normal, so the side the mirror faces stays the positive one and what lies behind the mirror is
  // cut off.
  const Vector4 clipPlane = CameraSpacePlane(reflectionCamera, pos, normal, 1.0f);
  Matrix4x4 projection = currentCamera.projectionMatrix();
  CalculateObliqueMatrix(projection, clipPlane);
  reflectionCamera.SetProjectionMatrix(projection);

  // The default mask of -1 selects all layers, and clearing bit 4 leaves all but water.
  reflectionCamera.cullingMask = m_ReflectLayers & ~kWaterLayerBit;
  reflectionCamera.SetTargetTexture(m_ReflectionTexture);
  // A mirrored view reverses the winding of triangles, so without this the back faces would be
  // drawn instead of the front ones.
  engine::GL::invertCulling = true;
  engine::Transform& pose = *reflectionCamera.transform();
  pose.SetPosition(newPos);
  const Vector3 euler = currentCamera.transform()->eulerAngles();
  pose.SetEulerAngles(Vector3(0.0f, euler.y, euler.z));
  reflectionCamera.Render();
  pose.SetPosition(oldPos);
  engine::GL::invertCulling = false;

  engine::Renderer& renderer = *gameObject()->GetComponent<engine::Renderer>();
  // The materials hold a single texture and matrix, so the render for each viewing camera
  // overwrites what the previous one left.
  for (const auto& material : renderer.sharedMaterials())
    if (material && material->HasProperty("_ReflectionTex"))
      material->SetTexture("_ReflectionTex", m_ReflectionTexture);
  // Uses the viewing camera, not the hidden one: a point on the reflection plane is its own mirror
  // image, so both cameras project it to the same place on screen.
  const Matrix4x4 projected = ProjectionFor(currentCamera, mirror.localToWorldMatrix(), mirror.lossyScale());
  for (const auto& material : renderer.sharedMaterials())
    if (material) material->SetMatrix("_ProjMatrix", projected);
}

engine::Camera& MirrorReflection::CreateMirrorObjects(engine::Camera& currentCamera) {
  // One texture serves all viewing cameras. A changed m_TextureSize, say 256 to 512, replaces it
  // here, and RenderReflection gives the new one to the materials later in the same call.
  if (!m_ReflectionTexture || m_OldReflectionTextureSize != m_TextureSize) {
    if (m_ReflectionTexture) engine::Object::DestroyImmediate(m_ReflectionTexture.get());
    m_ReflectionTexture = std::make_shared<engine::RenderTexture>(m_TextureSize, m_TextureSize, 16);
    m_ReflectionTexture->SetName("__MirrorReflection" + std::to_string(GetInstanceID()));
    m_ReflectionTexture->isPowerOfTwo = true;
    m_ReflectionTexture->hideFlags = engine::HideFlags::DontSave;
    m_OldReflectionTextureSize = m_TextureSize;
  }
  // A kept camera that has since been destroyed comes back as null, so a new one is made and takes
  // over the same key below.
  if (engine::Camera* kept = ReflectionCameraFor(currentCamera)) return *kept;

  engine::GameObject* object = engine::GameObject::Create("Mirror Refl Camera id" + std::to_string(GetInstanceID()) +
                                                          " for " + std::to_string(currentCamera.GetInstanceID()));
  engine::Camera* camera = object->AddComponent<engine::Camera>();
  object->AddComponent<engine::Skybox>();
  object->AddComponent<engine::FlareLayer>();
  // Disabled, since RenderReflection draws with it through an explicit Render call.
  camera->SetEnabled(false);
  object->transform()->SetPosition(transform()->position());
  object->transform()->SetRotation(transform()->rotation());
  object->hideFlags = engine::HideFlags::HideAndDontSave;
  m_ReflectionCameras[currentCamera.GetInstanceID()] = camera;
  return *camera;
}

// Called for each reflection render, so changes to the viewing camera's settings carry over to the
// kept one.
void MirrorReflection::UpdateCameraModes(const engine::Camera& src, engine::Camera* dest) {
  if (!dest) return;
  dest->clearFlags = src.clearFlags;
  dest->backgroundColor = src.backgroundColor;
  if (src.clearFlags == engine::CameraClearFlags::Skybox) {
    const engine::Skybox* sky = src.gameObject()->GetComponent<engine::Skybox>();
    engine::Skybox* mysky = dest->gameObject()->GetComponent<engine::Skybox>();
    if (mysky) {
      // The hidden camera keeps its Skybox component between renders, so a sky that the source no
      // longer has must be switched off here.
      if (!sky || !sky->material) {
        mysky->SetEnabled(false);
      } else {
        mysky->SetEnabled(true);
        mysky->material = sky->material;
      }
    }
  }
  dest->farClipPlane = src.farClipPlane;
  dest->nearClipPlane = src.nearClipPlane;
  dest->orthographic = src.orthographic;
  dest->fieldOfView = src.fieldOfView;
  dest->SetAspect(src.aspect());
  dest->orthographicSize = src.orthographicSize;
}

Vector4 MirrorReflection::CameraSpacePlane(const engine::Camera& cam, Vector3 pos, Vector3 normal,
                                           float sideSign) const {
  // The same offset as in RenderReflection, so the clip plane and the plane of reflection
  // coincide.
  const Vector3 offsetPos = pos + normal * m_ClipPlaneOffset;
  const Matrix4x4 m = cam.worldToCameraMatrix();
  const Vector3 cpos = m.MultiplyPoint(offsetPos);
  const Vector3 cnormal = m.MultiplyVector(normal).Normalized() * sideSign;
  return Vector4(cnormal.x, cnormal.y, cnormal.z, -Vector3::Dot(cpos, cnormal));
}

// The whole object of each hidden camera goes, along with its skybox and flare layer. The emptied
// map and texture pointer make the next render create new ones.
void MirrorReflection::OnDisable() {
  if (m_ReflectionTexture) {
    engine::Object::DestroyImmediate(m_ReflectionTexture.get());
    m_ReflectionTexture.reset();
  }
  for (auto& [id, camera] : m_ReflectionCameras)
    if (engine::Camera* kept = camera.Get()) engine::Object::DestroyImmediate(kept->gameObject());
  m_ReflectionCameras.clear();
}
