/*
 * Loads the configs of the listed maps, selects one map as current and answers whether a point
 * lies in its areas. InitAllXmlConfigMap fills the dictionary, SetMapXml takes the current map and
 * its two area configs from it, and the point tests pass one of those configs to IsIn, which
 * applies IsInQuadrilateral to each area until one matches. The scene group must be loaded first,
 * because its id list decides which files are read.
 */
#include "framework/scene/XmlConfigMapData.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <vector>

#include "framework/core/DebugHelper.h"
#include "framework/scene/GroundGeometry.h"
#include "framework/scene/SceneGroup.h"

using GameCommon::DebugTools::DebugHelper;
using GameCommon::DebugTools::DebugTypeEnum;
using ground::InTriangle;
using ground::Side;

void XmlConfigMapData::InitAllXmlConfigMap() {
  std::vector<std::string> failed;
  for (const std::string& mapId : LoadSceneGroup::Instance().GetSceneMapList()) {
    const std::string file = "Xml/" + mapId;
    auto map = std::make_shared<XmlConfigMap>(mapId);
    try {
      map->LoadFile(file);
    } catch (const std::exception& error) {
      DebugHelper::LogError(DebugTypeEnum::OtherLog, "map " + mapId + " (" + file + ") is not loaded: " + error.what());
      failed.push_back(mapId);
      continue;
    }
    // Reached when LoadFile did not throw, so a map whose reload fails keeps its earlier entry.
    // The cur pointers still hold the old objects after a reload until SetMapXml is called again.
    m_XmlConMapDataDic[mapId] = std::move(map);
  }
  if (failed.empty()) return;
  std::string names;
  for (const std::string& mapId : failed) names += (names.empty() ? "" : ", ") + mapId;
  // Thrown after the loop, so that one bad file does not keep the maps after it from loading.
  throw std::runtime_error("XmlConfigMapData.InitAllXmlConfigMap: " + std::to_string(failed.size()) +
                           " map file(s) could not be loaded (maps " + names + "); the others are loaded");
}

std::shared_ptr<XmlConfigMap> XmlConfigMapData::GetMapXml(std::string_view mapid) const {
  const auto found = m_XmlConMapDataDic.find(std::string(mapid));
  return found == m_XmlConMapDataDic.end() ? nullptr : found->second;
}

void XmlConfigMapData::SetMapXml(std::string_view mapid) {
  curMapConfig = GetMapXml(mapid);
  if (!curMapConfig) {
    curNoSafeAreaXmlConfig.reset();
    curSafeAreaXmlConfig.reset();
    throw std::out_of_range("XmlConfigMapData.SetMapXml: map \"" + std::string(mapid) + "\" is not loaded");
  }
  // The strings must equal the ClassName keys under which XmlConfigMap stores these configs. The
  // cast gives null when the map has no such config or it is not a SafeAreaXmlConfig.
  curNoSafeAreaXmlConfig = std::dynamic_pointer_cast<SafeAreaXmlConfig>(curMapConfig->Get("NoSafeAreaXmlConfig"));
  curSafeAreaXmlConfig = std::dynamic_pointer_cast<SafeAreaXmlConfig>(curMapConfig->Get("SafeAreaXmlConfig"));
}

bool IsInQuadrilateral(const engine::Vector3& pos, const engine::Vector3& p0, const engine::Vector3& p1,
                       const engine::Vector3& p2, const engine::Vector3& p3) {
  const double px = pos.x, pz = pos.z;
  const engine::Vector3* corners[4] = {&p0, &p1, &p2, &p3};
  // A concave corner turns against the quadrilateral's winding; the four edge signs would then cut
  // away the parts beyond the lines of its two edges, so the shape is tested as the two triangles on
  // either side of the diagonal from that corner.
  double twiceArea = 0;
  // Shoelace sum, whose sign tells the winding: corners (0,0), (2,0), (2,2), (0,2) give 0 + 4 + 4
  // + 0 = 8, twice the area of 4.
  for (int i = 0; i < 4; ++i) {
    const engine::Vector3 &a = *corners[i], &b = *corners[(i + 1) % 4];
    twiceArea += double(a.x) * b.z - double(b.x) * a.z;
  }
  for (int i = 0; i < 4; ++i) {
    const engine::Vector3 &before = *corners[(i + 3) % 4], &corner = *corners[i], &after = *corners[(i + 1) % 4];
    const double turn = Side(after.x, after.z, before, corner);
    // Corners (0,0), (4,0), (1,1), (0,4) sum to +8, but (1,1) turns the other way. The point
    // (0.5,2) is inside, yet beyond the line from (4,0) to (1,1), so the four signs would reject
    // it; the triangle (1,1), (0,4), (0,0) accepts it.
    if ((twiceArea > 0 && turn < 0) || (twiceArea < 0 && turn > 0))
      return InTriangle(px, pz, corner, after, *corners[(i + 2) % 4]) ||
             InTriangle(px, pz, *corners[(i + 2) % 4], *corners[(i + 3) % 4], corner);
  }
  const double s0 = Side(px, pz, p0, p1), s1 = Side(px, pz, p1, p2), s2 = Side(px, pz, p2, p3),
               s3 = Side(px, pz, p3, p0);
  // A point on an edge has side 0 there, which fits both tests, so the boundary counts as inside
  // for either winding.
  const bool noneNegative = s0 >= 0 && s1 >= 0 && s2 >= 0 && s3 >= 0;
  const bool nonePositive = s0 <= 0 && s1 <= 0 && s2 <= 0 && s3 <= 0;
  if (!noneNegative && !nonePositive) return false;
  // All four sides 0 happens only for corners that lie on one line; then the point must also lie
  // between them, or every point of that line's extension would count.
  if (noneNegative && nonePositive) {
    // With corners between x 0 and 4 on z = 0, the point (5,0) has four zero sides and is rejected
    // here because 5 > 4.
    const double minX = std::min({p0.x, p1.x, p2.x, p3.x}), maxX = std::max({p0.x, p1.x, p2.x, p3.x});
    const double minZ = std::min({p0.z, p1.z, p2.z, p3.z}), maxZ = std::max({p0.z, p1.z, p2.z, p3.z});
    return minX <= px && px <= maxX && minZ <= pz && pz <= maxZ;
  }
  return true;
}

bool XmlConfigMapData::IsIn(const engine::Vector3& pos, const SafeAreaXmlConfig* XmlConfig) const {
  if (!XmlConfig) return false;
  for (const auto& area : XmlConfig->m_data) {
    if (!area) continue;
    const std::vector<engine::Vector3>& points = area->safeArea;
    if (points.size() < 4) {
      DebugHelper::LogWarning(DebugTypeEnum::OtherLog, "area " + std::to_string(area->m_id) + " has " +
                                                           std::to_string(points.size()) +
                                                           " points; the area test needs four and passes it over");
      continue;
    }
    // The points must follow the outline, since each is joined to the next and the fourth to the
    // first. Points after the fourth are not read.
    if (IsInQuadrilateral(pos, points[0], points[1], points[2], points[3])) return true;
  }
  return false;
}
