/*
 * Keeps the list of enabled cameras, renders them in order and converts points between world,
 * viewport and screen. OnEnable and OnDisable maintain the list, and the render hook runs
 * RenderAll over a copy of it. RenderAll and Render both go through RenderOnce, which culls, tells
 * the behaviours, logs and draws. User callbacks run in the middle of this and may destroy
 * objects, so whatever is used after a callback is held by Ref and tested again. The conversions
 * all rest on the view matrix, the projection matrix and pixelRect.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include "engine/core/CallbackGuard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Ref.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/RenderLog.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Kept in the order of enabling, which main() searches and which decides between equal depths. The
// pointers are not owned: OnDisable takes each one out.
std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> cameras;
  return cameras;
}

// A Ref: an OnRenderObject may destroy the camera that is rendering.
Ref<Camera> g_current;
// Only the address serves, as the key of the render hook; each enabling camera passes the same
// one.
const char kRenderHookKey = 0;

// False when all eight corners lie beyond one side of the clip volume.
bool MeetsFrustum(const Bounds& bounds, const Matrix4x4& worldToClip) {
  Vector4 corners[8];
  for (int corner = 0; corner < 8; ++corner) {
    // The three bits of the index pick the signs: corner 5, binary 101, is +x, -y, +z.
    const Vector3 point = bounds.center + Vector3((corner & 1) ? bounds.extents.x : -bounds.extents.x,
                                                  (corner & 2) ? bounds.extents.y : -bounds.extents.y,
                                                  (corner & 4) ? bounds.extents.z : -bounds.extents.z);
    corners[corner] = worldToClip * Vector4(point.x, point.y, point.z, 1.0f);
  }
  const auto allBeyond = [&corners](auto beyond) {
    for (const Vector4& clip : corners)
      if (!beyond(clip)) return false;
    return true;
  };
  // Comparing with w instead of dividing by it also works for corners where w is 0 or negative.
  // The test errs towards drawing: a box outside the view but not wholly beyond any single side
  // still counts as meeting it.
  return !(
      allBeyond([](const Vector4& c) { return c.x < -c.w; }) || allBeyond([](const Vector4& c) { return c.x > c.w; }) ||
      allBeyond([](const Vector4& c) { return c.y < -c.w; }) || allBeyond([](const Vector4& c) { return c.y > c.w; }) ||
      allBeyond([](const Vector4& c) { return c.z < -c.w; }) || allBeyond([](const Vector4& c) { return c.z > c.w; }));
}

}  // namespace

bool GL::invertCulling = false;

bool RenderLog::enabled = false;

std::vector<RenderLogEntry>& RenderLog::entries() {
  static std::vector<RenderLogEntry> log;
  return log;
}

void RenderLog::Reset() {
  enabled = false;
  entries().clear();
}

// The behaviours to tell are gathered first: a mirror's callback renders another camera, which walks
// the renderers again, and may make or destroy objects.
void Camera::RenderOnce() {
  ++m_renderCount;
  // Renders nest when a callback renders another camera, so the outer camera is put back at the
  // end. As a Ref it reads as null if it was destroyed meanwhile.
  Ref<Camera> previous = g_current;
  g_current = this;
  // A behaviour told may destroy this camera.
  const Ref<Camera> self(this);
  const Matrix4x4 worldToClip = projectionMatrix() * worldToCameraMatrix();
  std::vector<Ref<Behaviour>> told;
  std::vector<Ref<Renderer>> drawn;
  for (Renderer* renderer : Renderer::All()) {
    if (!renderer->isVisibleInHierarchy() || !renderer->sharedMaterial()) continue;
    GameObject* object = renderer->gameObject();
    // Layer 3 tests bit 8 of the mask; the default mask of -1 has every bit set.
    if ((cullingMask & (1 << object->layer())) == 0) continue;
    if (!MeetsFrustum(renderer->worldBounds(), worldToClip)) continue;
    if (RenderLog::enabled) drawn.emplace_back(renderer);
    for (Behaviour* behaviour : object->GetComponents<Behaviour>())
      if (behaviour->HasFrameCallback(FrameCallback::OnWillRenderObject)) told.emplace_back(behaviour);
  }
  for (const Ref<Behaviour>& ref : told) {
    Behaviour* behaviour = ref.Get();
    // Tested at the moment of the call, as a behaviour told earlier may have destroyed or disabled
    // this one.
    if (!behaviour || !behaviour->isActiveAndEnabled()) continue;
    detail::GuardedCall(behaviour->GetTypeName(), "OnWillRenderObject",
                        [behaviour] { behaviour->OnWillRenderObject(); });
    if (!self) break;
  }
  // From here no member may be touched if the camera is gone; only the global and the local are
  // used to restore the current camera.
  if (!self) {
    g_current = previous;
    return;
  }
  if (RenderLog::enabled) {
    // The matrices are computed again after the callbacks, so the entry shows any change they
    // made, while the list of drawn renderers comes from the culling before them.
    RenderLogEntry entry{name(),
                         m_targetTexture ? m_targetTexture->name() : std::string(),
                         worldToCameraMatrix(),
                         projectionMatrix(),
                         GL::invertCulling,
                         QualitySettings::pixelLightCount(),
                         {}};
    for (const Ref<Renderer>& ref : drawn) {
      const Renderer* renderer = ref.Get();
      if (!renderer) continue;
      RenderLogEntry::Drawn logged{renderer->gameObject()->name(), {}};
      // Logs a new Material made from each one, so later changes to the original do not alter the
      // entry. Empty slots stay as null, which keeps the slot positions.
      for (const auto& material : renderer->sharedMaterials())
        logged.materials.push_back(material ? std::make_shared<Material>(material->name(), *material) : nullptr);
      entry.drawn.push_back(std::move(logged));
    }
    RenderLog::entries().push_back(std::move(entry));
  }
  // A camera without a target texture draws here only when the render step's flag is off, as in a
  // direct call of Render().
  if (m_targetTexture || !m_drawsOnlyIntoTextures) detail::DrawCamera(*this);
  g_current = previous;
}

// A camera that an OnRenderObject disables or destroys renders no more this frame; one it enables
// waits for the next.
void Camera::RenderAll(void (*renderObjects)()) {
  // A copy, because callbacks that enable or disable cameras change the list during the loop. With
  // depths 1, 0, 1 the second camera renders first, then the first and the third in their order of
  // enabling.
  std::vector<Camera*> cameras = Enabled();
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  // The Refs are made before any callback runs, while all the pointers are still valid.
  const std::vector<Ref<Camera>> order(cameras.begin(), cameras.end());
  for (const Ref<Camera>& ref : order) {
    Camera* camera = ref.Get();
    if (!camera || !camera->isActiveAndEnabled()) continue;
    camera->m_drawsOnlyIntoTextures = true;
    camera->RenderOnce();
    // The camera may have been destroyed by its own render; the flag below is a member, so this
    // test comes first.
    if (!ref.Get()) continue;
    camera->m_drawsOnlyIntoTextures = false;
    // RenderOnce has put the previous camera back, so this one is made current again for the
    // OnRenderObject pass.
    g_current = camera;
    renderObjects();
    g_current = nullptr;
  }
}

// ---- Drawing ----

namespace {

constexpr std::array<std::pair<std::string_view, CameraClearFlags>, 4> kClearFlagsNames = {
    {{"Skybox", CameraClearFlags::Skybox},
     {"SolidColor", CameraClearFlags::SolidColor},
     {"Depth", CameraClearFlags::Depth},
     {"Nothing", CameraClearFlags::Nothing}}};

}  // namespace

EnumNameTable<CameraClearFlags> CameraClearFlagsNames() { return kClearFlagsNames; }

void Camera::Render() { RenderOnce(); }

// ---- The rest ----

Camera::Camera() = default;
Camera::~Camera() = default;

Camera* Camera::main() {
  for (Camera* camera : Enabled())
    if (camera->gameObject()->CompareTag("MainCamera")) return camera;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() { return Enabled(); }

Camera* Camera::current() { return g_current.Get(); }

std::shared_ptr<RenderTexture> Camera::targetTexture() const { return m_targetTexture.lock(); }

void Camera::SetTargetTexture(std::shared_ptr<RenderTexture> texture) { m_targetTexture = std::move(texture); }

float Camera::aspect() const {
  if (m_aspect) return *m_aspect;
  const float targetWidth = static_cast<float>(m_targetTexture ? m_targetTexture->width() : Screen::width());
  const float targetHeight = static_cast<float>(m_targetTexture ? m_targetTexture->height() : Screen::height());
  const float width = targetWidth * rect.width;
  const float height = targetHeight * rect.height;
  // Written as a negation so that a NaN size takes this way too. Otherwise a rect 0.5 wide and 1
  // high on a 1920 by 1080 target gives 960 / 1080, about 0.89.
  if (!(width > 0.0f && height > 0.0f)) return targetWidth / targetHeight;
  return width / height;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  if (m_worldToCamera) return *m_worldToCamera;
  const Transform* pose = transform();
  // The pose is built with scale one, which keeps the object's scale out of the view; the inverse
  // takes world points into the camera's space, and then the z axis is flipped.
  return Matrix4x4::FlipZ() * Matrix4x4::TRS(pose->position(), pose->rotation(), Vector3::one).Inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
  if (m_projection) return *m_projection;
  const float ratio = aspect();
  if (orthographic)
    return Matrix4x4::Ortho(-orthographicSize * ratio, orthographicSize * ratio, -orthographicSize, orthographicSize,
                            nearClipPlane, farClipPlane);
  return Matrix4x4::Perspective(fieldOfView, ratio, nearClipPlane, farClipPlane);
}

Rect Camera::pixelRect() const {
  const float width = static_cast<float>(m_targetTexture ? m_targetTexture->width() : Screen::width());
  const float height = static_cast<float>(m_targetTexture ? m_targetTexture->height() : Screen::height());
  return Rect(rect.x * width, rect.y * height, rect.width * width, rect.height * height);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector4 clip = projectionMatrix() * (worldToCameraMatrix() * Vector4(world.x, world.y, world.z, 1.0f));
  // Depth is measured along the transform's forward, not taken from the matrices, so it stays in
  // world units even when a matrix has been set by hand.
  const float depth = Vector3::Dot(world - transform()->position(), transform()->forward());
  if (std::fabs(clip.w) < 1e-12f) return Vector3(0.5f, 0.5f, depth);
  // Maps -1..1 after the divide to 0..1: clip x 0.5 with w 1 becomes 0.75.
  return Vector3((clip.x / clip.w + 1.0f) * 0.5f, (clip.y / clip.w + 1.0f) * 0.5f, depth);
}

// The viewport point's line of sight, cut at its depth: the near and far plane points through it come
// from the inverse matrices, which serve both projections.
Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  const Matrix4x4 clipToWorld = (projectionMatrix() * worldToCameraMatrix()).Inverse();
  const float x = viewport.x * 2.0f - 1.0f;
  const float y = viewport.y * 2.0f - 1.0f;
  const Vector3 nearPoint = clipToWorld.MultiplyPoint(Vector3(x, y, -1.0f));
  const Vector3 farPoint = clipToWorld.MultiplyPoint(Vector3(x, y, 1.0f));
  const Vector3 forward = transform()->forward();
  const Vector3 origin = transform()->position();
  const float nearDepth = Vector3::Dot(nearPoint - origin, forward);
  const float farDepth = Vector3::Dot(farPoint - origin, forward);
  // With both depths equal there is no span to divide by, so the near point answers.
  if (std::fabs(farDepth - nearDepth) < 1e-12f) return nearPoint;
  // With planes at 0.3 and 1000, a depth of 10 lies 9.7 / 999.7, about 0.0097, of the way.
  // Unclamped, so depths outside the two planes work as well.
  return Vector3::LerpUnclamped(nearPoint, farPoint, (viewport.z - nearDepth) / (farDepth - nearDepth));
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  const Rect pixels = pixelRect();
  // A viewport without width or height divides by 1 instead of 0, so the result stays finite.
  const float width = pixels.width != 0.0f ? pixels.width : 1.0f;
  const float height = pixels.height != 0.0f ? pixels.height : 1.0f;
  return Vector3((screen.x - pixels.x) / width, (screen.y - pixels.y) / height, screen.z);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  const Rect pixels = pixelRect();
  return Vector3(pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
  // The viewport's z is replaced by the clip distances, so the ray starts on the near plane. In an
  // orthographic view the start moves with x and y while the direction stays the same.
  const Vector3 nearPoint = ViewportToWorldPoint(Vector3(viewport.x, viewport.y, nearClipPlane));
  const Vector3 farPoint = ViewportToWorldPoint(Vector3(viewport.x, viewport.y, farClipPlane));
  return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

void Camera::OnEnable() {
  // The render step starts with the first camera that could take part in it.
  Player::AddRenderHook(&kRenderHookKey, &Camera::RenderAll);
  Enabled().push_back(this);
}

void Camera::OnDisable() {
  auto& cameras = Enabled();
  // Removal keeps the order of the others; a camera enabled again goes to the end of the list.
  cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

}  // namespace engine
