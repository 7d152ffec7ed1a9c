/*
 * Reads area entries into point lists and derives the ground rectangle of each. An area is stored
 * only once its attributes, points and bounds are complete, so a refused entry leaves just the
 * areas before it. The subclass for the other def reuses this Load and changes only the element
 * name it accepts.
 */
#include "framework/scene/SafeAreaXmlConfig.h"

#include <algorithm>

#include "framework/scene/MapXmlFields.h"

engine::Rect GroundBounds(const std::vector<engine::Vector3>& points) {
  if (points.empty()) return engine::Rect(0, 0, 0, 0);
  // Seeded from the first point, not from 0, which would stretch the bounds to the origin. Ground
  // points (-2, 1) and (4, 3) give x -2, y 1, width 6, height 2.
  float minX = points.front().x, maxX = minX, minZ = points.front().z, maxZ = minZ;
  for (const engine::Vector3& point : points) {
    minX = std::min(minX, point.x);
    maxX = std::max(maxX, point.x);
    minZ = std::min(minZ, point.z);
    maxZ = std::max(maxZ, point.z);
  }
  return engine::Rect(minX, minZ, maxX - minX, maxZ - minZ);
}

engine::Rect SafeAreaInfo::CalculateRect() {
  m_rect = GroundBounds(safeArea);
  return m_rect;
}

void SafeAreaXmlConfig::Load(const pugi::xml_node& node) {
  m_data.clear();
  if (!mapxml::NameIs(node, defName())) return;
  for (pugi::xml_node entry = mapxml::FirstElement(node); entry; entry = entry.next_sibling()) {
    if (!mapxml::IsElement(entry)) continue;
    if (!entry.first_attribute()) return;
    auto area = std::make_shared<SafeAreaInfo>();
    area->m_areaType = mapxml::StrictIntAttribute(entry, "areainfotype", "area entry");
    area->m_id = mapxml::StrictIntAttribute(entry, "id", "area entry");
    mapxml::ForEachElement(
        entry, [&area](const pugi::xml_node& child) { area->safeArea.push_back(mapxml::ReadAreaPoint(child)); });
    // Has to come after the points are in, since the rectangle does not follow later changes.
    area->CalculateRect();
    m_data.push_back(std::move(area));
  }
}
