/*
 * Answers ray, nearest-point and path queries on a mesh of convex polygons seen from above, and
 * moves agents along the paths. The NavMeshData constructor checks the polygons, turns them
 * counter-clockwise and links those that share an edge; the queries rely on that winding and those
 * links. An enabled NavMeshSurface builds such data and installs it as the one current mesh, to
 * which the static NavMesh functions pass their queries. NavMeshAgent asks for a path in
 * SetDestination and follows its corners in Update, so a mesh installed later does not alter a
 * path under way.
 */
#include "engine/physics/NavMesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <queue>
#include <stdexcept>
#include <utility>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Slack for Turn, which measures an area and not a length: beside an edge 1 long a point may lie
// 1e-5 outside, beside one 10 long only 1e-6.
constexpr float kOnEdge = 1e-5f;

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
// Positive when b lies to the left of the line from o through a (counter-clockwise).
float Turn(Vector2 o, Vector2 a, Vector2 b) { return Cross(a - o, b - o); }
Vector2 Flat(Vector3 v) { return Vector2(v.x, v.z); }
bool Same(Vector2 a, Vector2 b) { return (a - b).SqrMagnitude() < 1e-12f; }

Vector2 ClosestOnSegment(Vector2 a, Vector2 b, Vector2 point) {
  const Vector2 edge = b - a;
  const float length = edge.SqrMagnitude();
  // Clamping keeps the result on the segment: from (0, 0) to (4, 0), the point (5, 3) gives 20 /
  // 16, cut to 1, hence (4, 0). A segment of no length gives a.
  const float t = length > 0.0f ? std::clamp(Vector2::Dot(point - a, edge) / length, 0.0f, 1.0f) : 0.0f;
  return a + edge * t;
}

std::shared_ptr<const NavMeshData>& CurrentMesh() {
  static std::shared_ptr<const NavMeshData> mesh;
  return mesh;
}

void ForgetCurrent() { CurrentMesh().reset(); }

NavMeshHit OffMesh() { return NavMeshHit{}; }

}  // namespace

void NavMeshPath::ClearCorners() {
  m_corners.clear();
  m_status = NavMeshPathStatus::PathInvalid;
}

NavMeshData::NavMeshData(std::vector<Vector3> vertices, std::vector<std::vector<int>> polygons, std::vector<int> areas,
                         float height)
    : m_height(height) {
  for (const Vector3& vertex : vertices) m_vertices.push_back(Flat(vertex));
  // Edges are matched by vertex index, so polygons whose corners coincide under different indices
  // are not linked.
  std::map<std::pair<int, int>, std::pair<int, int>> edges;  // (low, high) vertex -> (polygon, edge)
  for (size_t p = 0; p < polygons.size(); ++p) {
    const std::string name = "navigation mesh polygon " + std::to_string(p);
    Polygon polygon;
    polygon.vertices = polygons[p];
    polygon.area = p < areas.size() ? areas[p] : 0;
    if (polygon.area < 0 || polygon.area > 31)
      throw std::invalid_argument(name + ": area " + std::to_string(polygon.area) + " is outside 0..31");
    const size_t count = polygon.vertices.size();
    if (count < 3) throw std::invalid_argument(name + ": needs at least three vertices");
    for (int index : polygon.vertices)
      if (index < 0 || static_cast<size_t>(index) >= m_vertices.size())
        throw std::invalid_argument(name + ": vertex index " + std::to_string(index) + " is out of range");
    float area = 0.0f;
    for (size_t i = 0; i < count; ++i)
      area += Cross(m_vertices[polygon.vertices[i]], m_vertices[polygon.vertices[(i + 1) % count]]);
    if (std::fabs(area) < 1e-9f) throw std::invalid_argument(name + ": has no area");
    // The sum is twice the signed area, negative for a clockwise polygon. Reversing comes before
    // the convexity test and the edge numbering, as both need the final order.
    if (area < 0.0f) std::reverse(polygon.vertices.begin(), polygon.vertices.end());
    Vector2 centre = Vector2::zero;
    for (size_t i = 0; i < count; ++i) {
      const Vector2 a = m_vertices[polygon.vertices[i]];
      const Vector2 b = m_vertices[polygon.vertices[(i + 1) % count]];
      const Vector2 c = m_vertices[polygon.vertices[(i + 2) % count]];
      // Every corner must turn left; the slack lets corners on a straight line pass.
      if (Turn(a, b, c) < -kOnEdge) throw std::invalid_argument(name + ": is not convex");
      centre += a;
    }
    polygon.centre = centre / static_cast<float>(count);
    polygon.neighbours.assign(count, -1);
    for (size_t i = 0; i < count; ++i) {
      const int a = polygon.vertices[i];
      const int b = polygon.vertices[(i + 1) % count];
      const auto key = std::minmax(a, b);
      // Edge i runs from vertex i to the next. For polygons {0, 1, 2} and {2, 1, 3}, the shared
      // edge is edge 1 of the first and edge 0 of the second, so the first gets neighbours[1] = 1
      // and the second neighbours[0] = 0.
      auto [it, added] = edges.try_emplace({key.first, key.second}, static_cast<int>(p), static_cast<int>(i));
      if (added) continue;
      if (it->second.first < 0) throw std::invalid_argument(name + ": shares an edge with two other polygons");
      const auto [other, otherEdge] = it->second;
      polygon.neighbours[i] = other;
      m_polygons[other].neighbours[otherEdge] = static_cast<int>(p);
      // Marks the edge as full, so that a third polygon on it is refused above.
      it->second.first = -1;
    }
    m_polygons.push_back(std::move(polygon));
  }
}

// Area n is bit n, which is why areas stop at 31: mask 9 admits areas 0 and 3.
bool NavMeshData::InMask(int polygon, int areaMask) const { return (areaMask & (1 << m_polygons[polygon].area)) != 0; }

// The corner wraps round, so callers may pass i + 1 for the last edge.
Vector2 NavMeshData::Vertex(int polygon, int corner) const {
  const std::vector<int>& vertices = m_polygons[polygon].vertices;
  return m_vertices[vertices[static_cast<size_t>(corner) % vertices.size()]];
}

bool NavMeshData::Contains(int polygon, Vector2 point) const {
  const int count = static_cast<int>(m_polygons[polygon].vertices.size());
  for (int i = 0; i < count; ++i)
    if (Turn(Vertex(polygon, i), Vertex(polygon, i + 1), point) < -kOnEdge) return false;
  return true;
}

// A point on a shared edge lies in both polygons; the lowest number wins. Gives -1 when no polygon
// in the mask holds the point.
int NavMeshData::FindPolygon(Vector2 point, int areaMask) const {
  for (int p = 0; p < polygonCount(); ++p)
    if (InMask(p, areaMask) && Contains(p, point)) return p;
  return -1;
}

Vector2 NavMeshData::ClosestPointIn(int polygon, Vector2 point) const {
  if (Contains(polygon, point)) return point;
  Vector2 best = Vertex(polygon, 0);
  float bestDistance = Mathf::Infinity;
  const int count = static_cast<int>(m_polygons[polygon].vertices.size());
  for (int i = 0; i < count; ++i) {
    const Vector2 candidate = ClosestOnSegment(Vertex(polygon, i), Vertex(polygon, i + 1), point);
    const float distance = (candidate - point).SqrMagnitude();
    if (distance < bestDistance) {
      bestDistance = distance;
      best = candidate;
    }
  }
  return best;
}

// True means the way is blocked or `from` lies off the mesh; false means the end was reached.
bool NavMeshData::Raycast(Vector3 from, Vector3 to, NavMeshHit& hit, int areaMask) const {
  const Vector2 start = Flat(from);
  const Vector2 delta = Flat(to) - start;
  int polygon = FindPolygon(start, areaMask);
  if (polygon < 0) {
    hit = OffMesh();
    return true;
  }
  // Each step enters a polygon further along the segment, so the walk visits each at most once.
  for (int step = 0; step <= polygonCount(); ++step) {
    float exit = Mathf::Infinity;
    int exitEdge = -1;
    const int count = static_cast<int>(m_polygons[polygon].vertices.size());
    for (int i = 0; i < count; ++i) {
      const Vector2 a = Vertex(polygon, i);
      const Vector2 edge = Vertex(polygon, i + 1) - a;
      // Points out of a counter-clockwise polygon, so edges the segment runs along or away from
      // are passed over, and the smallest t is where it leaves.
      const Vector2 outward(edge.y, -edge.x);
      const float along = Vector2::Dot(delta, outward);
      if (along <= 0.0f) continue;
      // A fraction of the whole segment, whichever polygon is being crossed. In a square from 0 to
      // 1, start (0.5, 0.5) and delta (2, 0) give 0.5 / 2 = 0.25 at the right edge.
      const float t = Vector2::Dot(a - start, outward) / along;
      if (t < exit) {
        exit = t;
        exitEdge = i;
      }
    }
    hit = NavMeshHit{};
    hit.mask = 1 << m_polygons[polygon].area;
    // With a delta of zero no edge lies ahead, and the ray ends where it starts.
    if (exitEdge < 0 || exit >= 1.0f) {
      hit.position = At(start + delta);
      hit.distance = delta.Magnitude();
      return false;
    }
    const int next = m_polygons[polygon].neighbours[exitEdge];
    if (next >= 0 && InMask(next, areaMask)) {
      polygon = next;
      continue;
    }
    // A start that counts as inside only by the slack can lie just past the edge, which makes t
    // slightly negative.
    exit = std::max(exit, 0.0f);
    const Vector2 edge = (Vertex(polygon, exitEdge + 1) - Vertex(polygon, exitEdge)).Normalized();
    hit.position = At(start + delta * exit);
    // + 0: a normal along an axis reads 0 rather than -0.
    hit.normal = Vector3(-edge.y + 0.0f, 0.0f, edge.x + 0.0f);
    hit.distance = delta.Magnitude() * exit;
    hit.hit = true;
    return true;
  }
  // Reached only when the steps run out, which bounds the walk should rounding send it back and
  // forth between polygons.
  hit = OffMesh();
  return true;
}

bool NavMeshData::FindClosestEdge(Vector3 position, NavMeshHit& hit, int areaMask) const {
  hit = OffMesh();
  const Vector2 point = Flat(position);
  if (FindPolygon(point, areaMask) < 0) return false;
  float best = Mathf::Infinity;
  for (int p = 0; p < polygonCount(); ++p) {
    if (!InMask(p, areaMask)) continue;
    const int count = static_cast<int>(m_polygons[p].vertices.size());
    for (int i = 0; i < count; ++i) {
      const int across = m_polygons[p].neighbours[i];
      // An edge between two polygons of the mask is no border. All polygons in the mask are
      // searched, so the edge found need not belong to the one holding the point.
      if (across >= 0 && InMask(across, areaMask)) continue;
      const Vector2 a = Vertex(p, i);
      const Vector2 b = Vertex(p, i + 1);
      const Vector2 closest = ClosestOnSegment(a, b, point);
      const float distance = (closest - point).Magnitude();
      if (distance >= best) continue;
      best = distance;
      const Vector2 edge = (b - a).Normalized();
      hit.position = At(closest);
      hit.normal = Vector3(-edge.y + 0.0f, 0.0f, edge.x + 0.0f);  // into the polygon, towards the point
      hit.distance = distance;
      hit.mask = 1 << m_polygons[p].area;
      hit.hit = true;
    }
  }
  return hit.hit;
}

bool NavMeshData::SamplePosition(Vector3 position, NavMeshHit& hit, float maxDistance, int areaMask) const {
  hit = OffMesh();
  const Vector2 point = Flat(position);
  float best = Mathf::Infinity;
  for (int p = 0; p < polygonCount(); ++p) {
    if (!InMask(p, areaMask)) continue;
    const Vector3 candidate = At(ClosestPointIn(p, point));
    // Measured in 3D, so a height difference between position and candidate uses up maxDistance
    // too. A candidate exactly at maxDistance still counts.
    const float distance = Vector3::Distance(candidate, position);
    if (distance > maxDistance || distance >= best) continue;
    best = distance;
    hit.position = candidate;
    hit.normal = Vector3::up;
    hit.distance = distance;
    hit.mask = 1 << m_polygons[p].area;
    hit.hit = true;
  }
  return hit.hit;
}

bool NavMeshData::CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path) const {
  // Cleared first, so a false return leaves the path empty and invalid.
  path.ClearCorners();
  const Vector2 start = Flat(from);
  const Vector2 end = Flat(to);
  const int first = FindPolygon(start, areaMask);
  const int last = FindPolygon(end, areaMask);
  if (first < 0 || last < 0) return false;

  // A* from polygon to polygon, the cost between their centres.
  const size_t count = m_polygons.size();
  std::vector<float> cost(count, Mathf::Infinity);
  std::vector<int> cameFrom(count, -1);
  using Open = std::pair<float, int>;
  std::priority_queue<Open, std::vector<Open>, std::greater<>> open;
  cost[first] = 0.0f;
  // The straight line to the end never overstates the cost still to come, so the last polygon's
  // cost is final once it is popped.
  open.emplace((m_polygons[first].centre - end).Magnitude(), first);
  while (!open.empty()) {
    const auto [estimate, polygon] = open.top();
    open.pop();
    if (polygon == last) break;
    // A cheaper way pushes a second entry and leaves the old one queued. An entry pushed at cost 7
    // is skipped here once the cost is 5; the 1e-4 absorbs rounding from the subtraction.
    if (estimate - (m_polygons[polygon].centre - end).Magnitude() > cost[polygon] + 1e-4f) continue;
    for (int next : m_polygons[polygon].neighbours) {
      if (next < 0 || !InMask(next, areaMask)) continue;
      const float through = cost[polygon] + (m_polygons[next].centre - m_polygons[polygon].centre).Magnitude();
      if (through >= cost[next]) continue;
      cost[next] = through;
      cameFrom[next] = polygon;
      open.emplace(through + (m_polygons[next].centre - end).Magnitude(), next);
    }
  }
  if (first != last && cameFrom[last] < 0) return false;

  std::vector<int> corridor;
  // The walk back ends at `first`: its cost of 0 cannot be improved, so its cameFrom stays -1.
  for (int polygon = last; polygon != first; polygon = cameFrom[polygon]) corridor.push_back(polygon);
  corridor.push_back(first);
  std::reverse(corridor.begin(), corridor.end());

  // The shared edges as (left, right) seen when walking through them; start and end are portals too.
  std::vector<std::pair<Vector2, Vector2>> portals;
  portals.emplace_back(start, start);
  for (size_t k = 0; k + 1 < corridor.size(); ++k) {
    const Polygon& polygon = m_polygons[corridor[k]];
    for (size_t i = 0; i < polygon.neighbours.size(); ++i) {
      if (polygon.neighbours[i] != corridor[k + 1]) continue;
      const int corner = static_cast<int>(i);
      // Edges run counter-clockwise, so to someone walking out through one, its end vertex is on
      // the left and its start vertex on the right.
      portals.emplace_back(Vertex(corridor[k], corner + 1), Vertex(corridor[k], corner));
      break;
    }
  }
  portals.emplace_back(end, end);

  // String pulling: the funnel narrows portal by portal; where one side crosses the other, the
  // crossed side's point is a corner and the funnel starts again from it.
  std::vector<Vector2> corners{start};
  Vector2 apex = start;
  Vector2 left = start;
  Vector2 right = start;
  size_t apexIndex = 0;
  size_t leftIndex = 0;
  size_t rightIndex = 0;
  for (size_t i = 1; i < portals.size(); ++i) {
    const auto [newLeft, newRight] = portals[i];
    // The new right point lies on or inside the right side, so it may narrow the funnel. Zero must
    // pass: after a restart right equals the apex, Turn gives 0, and Same lets the funnel open
    // again.
    if (Turn(apex, right, newRight) >= 0.0f) {
      if (Same(apex, right) || Turn(apex, left, newRight) < 0.0f) {
        right = newRight;
        rightIndex = i;
      } else {
        // With apex (0, 0), left (-1, 2) and right (1, 2), a new right of (-2, 3) gives Turn 1
        // against the left side. It has crossed over, so (-1, 2) becomes a corner.
        corners.push_back(left);
        apex = left;
        apexIndex = leftIndex;
        right = left = apex;
        rightIndex = leftIndex = apexIndex;
        // Portals past the new apex were judged from the old one and are taken again; the loop's
        // ++i moves on to the first of them.
        i = apexIndex;
        continue;
      }
    }
    if (Turn(apex, left, newLeft) <= 0.0f) {
      if (Same(apex, left) || Turn(apex, right, newLeft) > 0.0f) {
        left = newLeft;
        leftIndex = i;
      } else {
        corners.push_back(right);
        apex = right;
        apexIndex = rightIndex;
        right = left = apex;
        rightIndex = leftIndex = apexIndex;
        i = apexIndex;
        continue;
      }
    }
  }
  if (!Same(corners.back(), end)) corners.push_back(end);
  // When start and end coincide only the start is listed. The second corner is needed because
  // SetDestination begins walking at corner 1.
  if (corners.size() == 1) corners.push_back(end);
  for (const Vector2& corner : corners) path.m_corners.push_back(At(corner));
  path.m_status = NavMeshPathStatus::PathComplete;
  return true;
}

std::shared_ptr<const NavMeshData> NavMesh::Current() { return CurrentMesh(); }

void NavMesh::SetCurrent(std::shared_ptr<const NavMeshData> mesh) {
  // A mesh of one Player's world means nothing to the next.
  Player::AddShutdownHook(&CurrentMesh(), &ForgetCurrent);
  CurrentMesh() = std::move(mesh);
}

bool NavMesh::Raycast(Vector3 from, Vector3 to, NavMeshHit& hit, int areaMask) {
  if (const auto& mesh = CurrentMesh()) return mesh->Raycast(from, to, hit, areaMask);
  hit = OffMesh();
  // Having no mesh is answered like a start off the mesh: blocked.
  return true;
}

bool NavMesh::FindClosestEdge(Vector3 position, NavMeshHit& hit, int areaMask) {
  if (const auto& mesh = CurrentMesh()) return mesh->FindClosestEdge(position, hit, areaMask);
  hit = OffMesh();
  return false;
}

bool NavMesh::SamplePosition(Vector3 position, NavMeshHit& hit, float maxDistance, int areaMask) {
  if (const auto& mesh = CurrentMesh()) return mesh->SamplePosition(position, hit, maxDistance, areaMask);
  hit = OffMesh();
  return false;
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path) {
  if (const auto& mesh = CurrentMesh()) return mesh->CalculatePath(from, to, areaMask, path);
  path.ClearCorners();
  return false;
}

void NavMeshSurface::OnEnable() {
  // Built at every enabling, so that what code set on a disabled surface takes effect.
  try {
    m_data = std::make_shared<const NavMeshData>(vertices, polygons, areas, height);
  } catch (const std::invalid_argument& error) {
    m_data.reset();
    Debug::LogError("NavMeshSurface on " + gameObject()->name() + ": " + error.what() + "; no mesh installed");
    return;
  }
  NavMesh::SetCurrent(m_data);
}

void NavMeshSurface::OnDisable() {
  // Another surface enabled since may have installed its own mesh, which must stay.
  if (m_data && NavMesh::Current() == m_data) NavMesh::SetCurrent(nullptr);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
  m_destination = target;
  // A failed request also drops the path being followed, while m_destination keeps the new target.
  if (!NavMesh::CalculatePath(transform()->position(), target, areaMask, m_path)) {
    ResetPath();
    return false;
  }
  m_nextPosition = m_path.corners().front();
  m_corner = 1;
  return true;
}

void NavMeshAgent::ResetPath() {
  m_path.ClearCorners();
  m_corner = 0;
}

void NavMeshAgent::Awake() { m_nextPosition = transform()->position(); }

void NavMeshAgent::Update() {
  if (!hasPath()) return;
  float remaining = std::max(speed, 0.0f) * Time::deltaTime();
  // Distance left over at a corner is spent on the next stretch: speed 5 over 0.5 seconds gives
  // 2.5, and a corner 1 away leaves 1.5. The loop relies on hasPath turning false once m_corner
  // passes the last corner.
  while (remaining > 0.0f && hasPath()) {
    const Vector3 corner = m_path.corners()[m_corner];
    const float distance = Vector3::Distance(m_nextPosition, corner);
    if (distance <= remaining) {
      m_nextPosition = corner;
      remaining -= distance;
      ++m_corner;
    } else {
      // Here distance exceeds a positive remainder, so the division is never by zero.
      m_nextPosition += (corner - m_nextPosition) * (remaining / distance);
      remaining = 0.0f;
    }
  }
  // Written from m_nextPosition, so a move made elsewhere while a path is followed is overwritten.
  transform()->SetPosition(m_nextPosition);
}

void RegisterNavigationComponents() {
  ComponentRegistry::Register<NavMeshSurface>()
      .Field("height", &NavMeshSurface::height)
      .Field("vertices", &NavMeshSurface::vertices)
      .Field("polygons", &NavMeshSurface::polygons)
      .Field("areas", &NavMeshSurface::areas);
  ComponentRegistry::Register<NavMeshAgent>()
      .Field("speed", &NavMeshAgent::speed)
      .Field("areaMask", &NavMeshAgent::areaMask);
}

}  // namespace engine
