// The scripts' world queries and copies of script-bound objects, gathered into Helpers: navigation-mesh
// ray casts, closest edges and sampled positions, physics ray casts, and copies of an object beside
// it. Main thread only.
#pragma once

#include <optional>
#include <vector>

#include "engine/math/Ray.h"
#include "engine/math/Vector.h"
#include "engine/physics/NavMesh.h"
#include "engine/physics/Physics.h"

namespace engine {
class GameObject;
}
class LuaBehaviourBase;

class WorldQueries {
 public:
  // Where a query's start lies off the mesh, MakeRayCast and FindClosestEdge answer this position in
  // place of the engine's infinity, which the scripts cannot compare against.
  static constexpr float OffMeshPosition = 999999.0f;

  // Over area mask 255.
  static engine::NavMeshHit MakeRayCast(engine::Vector3 sourcePos, engine::Vector3 targetPos);
  static engine::NavMeshHit FindClosestEdge(engine::Vector3 sourcePos);
  // As the engine answers it.
  static engine::NavMeshHit SamplePosition(engine::Vector3 samplePos, float radius, int AllAreas);
  // The nearest hit; an empty record when nothing was hit.
  static engine::RaycastHit Raycast(const engine::Ray& ray, float distance, int layer);

  // `needCount` active copies of `obj` under its parent at local position zero and scale one; the
  // script behaviours of those that carry one. None for no object.
  static std::optional<std::vector<LuaBehaviourBase*>> Constitute(engine::GameObject* obj, int needCount);
  // One copy under `obj`'s parent with its layer, local scale and local position (active as `obj`
  // is); its script behaviour, or null. Null for no object.
  static LuaBehaviourBase* CreateNewObj(engine::GameObject* obj);
};
