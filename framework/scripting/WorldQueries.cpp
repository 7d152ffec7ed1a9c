/*
 * Runs navigation and physics queries for scripts and makes copies of script-bound objects. Each
 * query returns its hit record alone and drops the engine's yes-or-no answer, so a caller has to
 * judge success from the record.
 */
#include "framework/scripting/WorldQueries.h"

#include <cmath>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/scripting/LuaBehaviourBase.h"

namespace {

// As a bit mask, 255 sets bits 0 to 7, so areas numbered 8 and up are not covered.
constexpr int kEveryArea = 255;

// Only x is tested, for positive infinity, and then all three coordinates are replaced; the
// record's other fields stay as the engine left them.
engine::NavMeshHit OffMeshReadable(engine::NavMeshHit hit) {
  if (std::isinf(hit.position.x) && hit.position.x > 0.0f)
    hit.position =
        engine::Vector3(WorldQueries::OffMeshPosition, WorldQueries::OffMeshPosition, WorldQueries::OffMeshPosition);
  return hit;
}

}  // namespace

engine::NavMeshHit WorldQueries::MakeRayCast(engine::Vector3 sourcePos, engine::Vector3 targetPos) {
  engine::NavMeshHit hit;
  engine::NavMesh::Raycast(sourcePos, targetPos, hit, kEveryArea);
  return OffMeshReadable(hit);
}

engine::NavMeshHit WorldQueries::FindClosestEdge(engine::Vector3 sourcePos) {
  engine::NavMeshHit hit;
  engine::NavMesh::FindClosestEdge(sourcePos, hit, kEveryArea);
  return OffMeshReadable(hit);
}

engine::NavMeshHit WorldQueries::SamplePosition(engine::Vector3 samplePos, float radius, int AllAreas) {
  engine::NavMeshHit hit;
  engine::NavMesh::SamplePosition(samplePos, hit, radius, AllAreas);
  return hit;
}

engine::RaycastHit WorldQueries::Raycast(const engine::Ray& ray, float distance, int layer) {
  engine::RaycastHit hit;
  engine::Physics::Raycast(ray, hit, distance, layer);
  return hit;
}

// A count of zero or less gives an empty list, which differs from the nullopt for no object. The
// list can be shorter than needCount: three copies without a behaviour stay in the scene, yet the
// list is empty.
std::optional<std::vector<LuaBehaviourBase*>> WorldQueries::Constitute(engine::GameObject* obj, int needCount) {
  if (!obj) return std::nullopt;
  std::vector<LuaBehaviourBase*> behaviours;
  engine::Transform* parent = obj->transform()->parent();
  for (int i = 0; i < needCount; ++i) {
    engine::GameObject* copy = engine::Instantiate(*obj);
    if (!copy) continue;
    copy->SetActive(true);
    // Comes before the local values, because keeping the world pose recomputes them.
    copy->transform()->SetParent(parent, true);
    copy->transform()->SetLocalPosition(engine::Vector3::zero);
    copy->transform()->SetLocalScale(engine::Vector3::one);
    if (auto* behaviour = copy->GetComponent<LuaBehaviourBase>()) behaviours.push_back(behaviour);
  }
  return behaviours;
}

// Null can also mean that the copy was made but carries no LuaBehaviourBase; that copy stays in
// the scene.
LuaBehaviourBase* WorldQueries::CreateNewObj(engine::GameObject* obj) {
  if (!obj) return nullptr;
  engine::Transform* original = obj->transform();
  engine::GameObject* copy = engine::Instantiate(*obj, original->parent());
  if (!copy) return nullptr;
  copy->SetLayer(obj->layer());
  copy->transform()->SetLocalScale(original->localScale());
  copy->transform()->SetLocalPosition(original->localPosition());
  return copy->GetComponent<LuaBehaviourBase>();
}
