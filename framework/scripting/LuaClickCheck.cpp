/*
 * Casts a ray from a screen point through a camera and reports what physics finds on it; the
 * yes/no queries use MainUICamera, while HitsNearestFirst takes the caller's camera.
 */
#include "framework/scripting/LuaClickCheck.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/widgets/WidgetCamera.h"

namespace {

constexpr float kControlReach = 500.0f;

}  // namespace

engine::Camera* LuaClickCheck::MainUICamera() {
  const auto& cameras = engine::WidgetCamera::list();
  return cameras.empty() ? nullptr : cameras.front()->cachedCamera();
}

std::vector<engine::RaycastHit> LuaClickCheck::HitsNearestFirst(const engine::Camera& camera, float x, float y, float z,
                                                                float distance, int layer) {
  std::vector<engine::RaycastHit> hits =
      engine::Physics::RaycastAll(camera.ScreenPointToRay(engine::Vector3(x, y, z)), distance, layer);
  // Stable, so hits at equal distance keep the order the query gave them.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const engine::RaycastHit& a, const engine::RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

bool LuaClickCheck::HaveNoControl(float x, float y, float z, int layer) {
  const engine::Camera* camera = MainUICamera();
  if (!camera) return false;
  const auto hits =
      engine::Physics::RaycastAll(camera->ScreenPointToRay(engine::Vector3(x, y, z)), kControlReach, layer);
  // No hits gives false, the same as hits on "Control" objects alone; "Control" plus "Crate" gives
  // true.
  return std::any_of(hits.begin(), hits.end(), [](const engine::RaycastHit& hit) {
    const engine::Collider* collider = hit.collider();
    // A hit without a collider counts as no match, and the name comparison is case-sensitive, so
    // "control" makes the answer true.
    return collider && collider->gameObject()->name() != "Control";
  });
}

bool LuaClickCheck::Raycast(float x, float y, float z, float distance, int layer) {
  const engine::Camera* camera = MainUICamera();
  if (!camera) return false;
  // Filled by the query but dropped here; callers get only the yes or no.
  engine::RaycastHit hit;
  return engine::Physics::Raycast(camera->ScreenPointToRay(engine::Vector3(x, y, z)), hit, distance, layer);
}
