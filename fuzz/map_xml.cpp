// A map file and the scene group over the same bytes, then the point tests on what the map file gave.
// Loading a map never fails to the caller (its problems are logged); the scene group's errors are
// std::runtime_error and nothing else; the point tests answer for any loaded area. A triangle with
// fewer than three points is the one query that fails to its caller, with std::logic_error.
// Where the shapes' corners are small whole numbers, so that every product is exact, a corner of a
// simple quadrilateral, of a triangle and the lower corner of a rectangle must test inside.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/math/Vector.h"
#include "framework/scene/GrassAreaXmlConfig.h"
#include "framework/scene/MapEntityConfigs.h"
#include "framework/scene/SafeAreaXmlConfig.h"
#include "framework/scene/SceneGroup.h"
#include "framework/scene/XmlConfigMap.h"
#include "framework/scene/XmlConfigMapData.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

using engine::Vector2;
using engine::Vector3;

bool SmallWhole(float value) { return std::isfinite(value) && std::fabs(value) <= 4096 && value == std::trunc(value); }
bool SmallWhole(const Vector3& point) { return SmallWhole(point.x) && SmallWhole(point.z); }

// Twice the signed area of the triangle a, b, c on the ground plane; exact for small whole corners.
double Turn(const Vector3& a, const Vector3& b, const Vector3& c) {
  return (double(b.x) - a.x) * (double(c.z) - a.z) - (double(b.z) - a.z) * (double(c.x) - a.x);
}

bool Cross(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
  const double d1 = Turn(a, b, c), d2 = Turn(a, b, d), d3 = Turn(c, d, a), d4 = Turn(c, d, b);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Four corners with area whose opposite edges do not cross: convex or concave, but no bow tie.
bool SimpleQuadrilateral(const std::vector<Vector3>& p) {
  const double twiceArea = Turn(p[0], p[1], p[2]) + Turn(p[0], p[2], p[3]);
  return twiceArea != 0 && !Cross(p[0], p[1], p[2], p[3]) && !Cross(p[1], p[2], p[3], p[0]);
}

// Points worth asking about: every corner the map gave, nudged both ways, and the origin.
std::vector<Vector3> Probes(const XmlConfigMap& map) {
  std::vector<Vector3> probes = {Vector3(0, 0, 0)};
  auto add = [&](const Vector3& p) {
    probes.push_back(p);
    probes.push_back(Vector3(p.x + 0.5f, p.y, p.z - 0.5f));
    probes.push_back(Vector3(p.x - 1e-3f, p.y, p.z + 1e-3f));
  };
  for (const char* name : {SafeAreaXmlConfig::ClassName.data(), NoSafeAreaXmlConfig::ClassName.data()})
    if (const auto areas = std::dynamic_pointer_cast<SafeAreaXmlConfig>(map.Get(name)))
      for (const auto& area : areas->m_data)
        for (const Vector3& p : area->safeArea) add(p);
  if (const auto grass = map.Get<GrassAreaXmlConfig>())
    for (const auto& area : grass->m_data)
      for (const auto& shape : area->grassAreaNodes)
        for (const Vector3& p : shape->positions) add(p);
  if (const auto portals = map.Get<PortalXmlConfig>())
    for (const auto& portal : portals->GetAllDataList()) add(portal->position);
  if (probes.size() > 256) probes.resize(256);
  return probes;
}

void CheckAreas(const XmlConfigMapData& data, const SafeAreaXmlConfig* areas) {
  if (!areas) return;
  for (const auto& area : areas->m_data) {
    const std::vector<Vector3>& p = area->safeArea;
    if (p.size() < 4 || !SmallWhole(p[0]) || !SmallWhole(p[1]) || !SmallWhole(p[2]) || !SmallWhole(p[3])) continue;
    if (!SimpleQuadrilateral(p)) continue;
    for (int i = 0; i < 4; ++i)
      fuzz::Check(IsInQuadrilateral(p[i], p[0], p[1], p[2], p[3]), "a corner of an area tests outside it");
    fuzz::Check(data.IsIn(p[0], areas), "IsIn misses an area's corner");
  }
}

bool HasShortTriangle(const GrassAreaXmlConfig& grass) {
  for (const auto& area : grass.m_data)
    for (const auto& shape : area->grassAreaNodes)
      if (shape->type == GrassAreaNode_Type::Triangle && shape->positions.size() < 3) return true;
  return false;
}

void CheckGrass(const GrassAreaXmlConfig& grass) {
  for (const auto& area : grass.m_data) {
    for (const auto& shape : area->grassAreaNodes) {
      const std::vector<Vector3>& p = shape->positions;
      if (auto* triangle = dynamic_cast<const TriangleGrass*>(shape.get())) {
        if (p.size() < 3 || !SmallWhole(p[0]) || !SmallWhole(p[1]) || !SmallWhole(p[2])) continue;
        for (int i = 0; i < 3; ++i)
          fuzz::Check(triangle->IsInGrass(Vector2(p[i].x, p[i].z)), "a corner of a triangle tests outside it");
      } else if (auto* rectangle = dynamic_cast<const RectangleGrass*>(shape.get())) {
        const engine::Rect& r = rectangle->m_rect;
        if (!(r.width > 0 && r.height > 0) || !SmallWhole(r.x) || !SmallWhole(r.y)) continue;
        if (!SmallWhole(r.width) || !SmallWhole(r.height)) continue;
        fuzz::Check(rectangle->IsInGrass(Vector2(r.x, r.y)), "the lower corner of a rectangle tests outside it");
      }
    }
  }
}

void PointTests(const XmlConfigMap& map) {
  const XmlConfigMapData data;
  const auto safe = map.Get<SafeAreaXmlConfig>();
  const auto unsafe = map.Get<NoSafeAreaXmlConfig>();
  const auto grass = map.Get<GrassAreaXmlConfig>();
  const auto portals = map.Get<PortalXmlConfig>();
  for (const Vector3& p : Probes(map)) {
    data.IsIn(p, safe.get());
    data.IsIn(p, unsafe.get());
    if (portals) portals->GetPortal(p.x, p.y, p.z);
    if (grass) {
      try {
        grass->GetGrassId(Vector2(p.x, p.z));
      } catch (const std::logic_error&) {
        fuzz::Check(HasShortTriangle(*grass), "a grass query failed without a short triangle");
      }
    }
  }
  CheckAreas(data, safe.get());
  CheckAreas(data, unsafe.get());
  if (grass) CheckGrass(*grass);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (fuzz::Silence(), true);
  (void)ready;
  const std::string_view text = fuzz::Text(data, size);

  XmlConfigMap map("fuzz");
  map.Load(text);
  PointTests(map);

  SceneGroup group;
  try {
    group.Load(text);
  } catch (const std::runtime_error&) {
    // Refused, as the scene group refuses: the entries read before the error stay.
  }
  // Map ids are unique, so each entry answers for its own id.
  for (const auto& [id, scene] : group.scenes()) {
    int number = 0;
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), number);
    if (error != std::errc() || end != id.data() + id.size() || std::to_string(number) != id) continue;
    fuzz::Check(group.Get(number) == scene, "the scene group answers another scene for map " + id);
  }
  return 0;
}
