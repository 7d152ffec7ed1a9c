// The navigation mesh: convex polygons on one horizontal plane, each with an area (0..31), joined
// where two polygons share an edge (the same two vertices). A point is on the mesh when its (x, z)
// lies in a polygon whose area is in the query's mask; answers are given at the mesh's height.
//
// One mesh is current at a time: the last enabled NavMeshSurface's, or one code installs with
// NavMesh::SetCurrent. The static queries answer as if there were no mesh when none is current.
//
// A query whose start is off the mesh, or that finds nothing within its reach, answers the position
// (+inf, +inf, +inf): Raycast then says true (it was stopped at once), the others false.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector.h"

namespace engine {

struct NavMeshHit {
  Vector3 position = Vector3(Mathf::Infinity, Mathf::Infinity, Mathf::Infinity);
  Vector3 normal = Vector3::zero;
  float distance = Mathf::Infinity;
  // The area bit of the polygon the answer lies in; 0 when there is none.
  int mask = 0;
  bool hit = false;
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

class NavMeshPath {
 public:
  const std::vector<Vector3>& corners() const { return m_corners; }
  NavMeshPathStatus status() const { return m_status; }
  void ClearCorners();

 private:
  friend class NavMeshData;
  std::vector<Vector3> m_corners;
  NavMeshPathStatus m_status = NavMeshPathStatus::PathInvalid;
};

class NavMeshData {
 public:
  // `vertices`' y is ignored: the mesh lies at `height`. Each polygon lists vertex indices of a convex
  // polygon in either winding. Throws std::invalid_argument naming the polygon for an index out of
  // range, fewer than three vertices, a polygon that is not convex or has no area, an area outside
  // 0..31, or an edge shared by more than two polygons.
  NavMeshData(std::vector<Vector3> vertices, std::vector<std::vector<int>> polygons, std::vector<int> areas,
              float height = 0.0f);

  float height() const { return m_height; }
  int polygonCount() const { return static_cast<int>(m_polygons.size()); }

  bool Raycast(Vector3 from, Vector3 to, NavMeshHit& hit, int areaMask) const;
  bool FindClosestEdge(Vector3 position, NavMeshHit& hit, int areaMask) const;
  bool SamplePosition(Vector3 position, NavMeshHit& hit, float maxDistance, int areaMask) const;
  // A* over the polygons' adjacency, then the corners pulled tight through the shared edges. Both ends
  // must be on the mesh; an unreachable end gives an invalid path with no corners.
  bool CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path) const;

 private:
  struct Polygon {
    // Counter-clockwise seen from above (+y).
    std::vector<int> vertices;
    // The polygon across each edge (edge i runs from vertex i to vertex i + 1); -1 for none.
    std::vector<int> neighbours;
    int area = 0;
    Vector2 centre;
  };

  bool InMask(int polygon, int areaMask) const;
  Vector2 Vertex(int polygon, int corner) const;
  bool Contains(int polygon, Vector2 point) const;
  int FindPolygon(Vector2 point, int areaMask) const;
  Vector2 ClosestPointIn(int polygon, Vector2 point) const;
  Vector3 At(Vector2 point) const { return Vector3(point.x, m_height, point.y); }

  std::vector<Vector2> m_vertices;
  std::vector<Polygon> m_polygons;
  float m_height = 0.0f;
};

class NavMesh {
 public:
  static constexpr int AllAreas = -1;

  static std::shared_ptr<const NavMeshData> Current();
  static void SetCurrent(std::shared_ptr<const NavMeshData> mesh);

  static bool Raycast(Vector3 from, Vector3 to, NavMeshHit& hit, int areaMask);
  static bool FindClosestEdge(Vector3 position, NavMeshHit& hit, int areaMask);
  static bool SamplePosition(Vector3 position, NavMeshHit& hit, float maxDistance, int areaMask);
  static bool CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path);
};

// A navigation mesh authored in a scene: "height", "vertices" ([x, y, z], y ignored), "polygons" (lists
// of vertex indices) and "areas" (one per polygon; missing ones are 0). Enabling it builds its mesh
// from these fields and makes it current; disabling it clears the current mesh when that is its own. Bad data is logged
// with the object's name and installs nothing.
class NavMeshSurface final : public Behaviour {
  ENGINE_COMPONENT(NavMeshSurface)

 public:
  float height = 0.0f;
  std::vector<Vector3> vertices;
  std::vector<std::vector<int>> polygons;
  std::vector<int> areas;

  const std::shared_ptr<const NavMeshData>& data() const { return m_data; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<const NavMeshData> m_data;
};

// Walks its object along a path over the current mesh: SetDestination plans from the object's
// position, and every frame nextPosition moves along the corners by speed × the scaled frame time; the
// object follows it.
class NavMeshAgent final : public Behaviour {
  ENGINE_COMPONENT(NavMeshAgent)

 public:
  float speed = 3.5f;
  int areaMask = NavMesh::AllAreas;

  // False, with the path cleared, when no path reaches the destination.
  bool SetDestination(Vector3 target);
  Vector3 destination() const { return m_destination; }
  Vector3 nextPosition() const { return m_nextPosition; }
  const NavMeshPath& path() const { return m_path; }
  bool hasPath() const { return m_corner < m_path.corners().size(); }
  void ResetPath();

 protected:
  void Awake() override;
  void Update() override;

 private:
  NavMeshPath m_path;
  size_t m_corner = 0;
  Vector3 m_destination = Vector3::zero;
  Vector3 m_nextPosition = Vector3::zero;
};

// Lets content name NavMeshSurface and NavMeshAgent with their fields. Once, at start-up.
void RegisterNavigationComponents();

}  // namespace engine
