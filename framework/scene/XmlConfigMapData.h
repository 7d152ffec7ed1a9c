// Every map's configs, loaded from "Xml/<map id>" for each map of the scene group, and the current
// map with its safe and unsafe areas, which the point tests read. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Vector.h"
#include "framework/core/SingleInstance.h"
#include "framework/scene/SafeAreaXmlConfig.h"
#include "framework/scene/XmlConfigMap.h"

class XmlConfigMapData : public SingleInstance<XmlConfigMapData> {
 public:
  XmlConfigMapData() = default;

  // Loads every map of LoadSceneGroup's list, replacing what was loaded for it before. A map whose
  // file cannot be had is logged with its id and file and the others still load; then
  // std::runtime_error names the maps that failed. (A file that loads but has bad content is logged
  // by XmlConfigMap and loaded in part, without an error here.)
  void InitAllXmlConfigMap();
  // Null when not loaded.
  std::shared_ptr<XmlConfigMap> GetMapXml(std::string_view mapid) const;
  std::map<std::string, std::shared_ptr<XmlConfigMap>>& GetXMLConfigMapDataDic() { return m_XmlConMapDataDic; }
  // Makes the map current with its two area configs (null where it has none). A map that is not
  // loaded clears all three, so that no query answers for the map the player left, and then throws
  // std::out_of_range.
  void SetMapXml(std::string_view mapid);

  // Whether `pos` lies in one of the config's areas: the quadrilateral of an area's first four points
  // on the ground plane (world x, world z), boundary included, in either winding, convex or not;
  // height plays no part. An area with fewer than four points is passed over with a warning; no config answers false.
  bool IsIn(const engine::Vector3& pos, const SafeAreaXmlConfig* XmlConfig) const;
  bool IsInSafeAreaXml(const engine::Vector3& pos) const { return IsIn(pos, curSafeAreaXmlConfig.get()); }
  bool IsInNoSafeAreaXml(const engine::Vector3& pos) const { return IsIn(pos, curNoSafeAreaXmlConfig.get()); }

  std::map<std::string, std::shared_ptr<XmlConfigMap>> m_XmlConMapDataDic;
  std::shared_ptr<XmlConfigMap> curMapConfig;
  std::shared_ptr<SafeAreaXmlConfig> curNoSafeAreaXmlConfig;
  std::shared_ptr<SafeAreaXmlConfig> curSafeAreaXmlConfig;
};

// The quadrilateral test of one area's four ground points, exposed for the benchmark and the tests.
bool IsInQuadrilateral(const engine::Vector3& pos, const engine::Vector3& p0, const engine::Vector3& p1,
                       const engine::Vector3& p2, const engine::Vector3& p3);
