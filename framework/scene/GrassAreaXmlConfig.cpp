/*
 * Reads grass shapes from a map def and answers which area holds a ground point. Load builds each
 * area completely, shapes and bounds included, before storing it, so an entry that throws is not
 * kept while those before it are. A query walks areas, then shapes, both in file order, and stops
 * at the first hit. The y of a query point is world z throughout, as is the y of a rectangle.
 */
#include "framework/scene/GrassAreaXmlConfig.h"

#include <stdexcept>
#include <string>

#include "framework/scene/GroundGeometry.h"
#include "framework/scene/MapXmlFields.h"
#include "framework/scene/SafeAreaXmlConfig.h"

// Only the first three points count; further ones are ignored.
bool TriangleGrass::IsInGrass(const engine::Vector2& position) const {
  if (positions.size() < 3)
    throw std::logic_error("TriangleGrass.IsInGrass: the triangle has " + std::to_string(positions.size()) +
                           " points, not three");
  // The edge signs of the three corners, with corners on one line holding only the points between them:
  // three zero points or a collinear triangle would otherwise give 0 everywhere on that line.
  return ground::InTriangle(position.x, position.y, positions[0], positions[1], positions[2]);
}

bool RectangleGrass::IsInGrass(const engine::Vector2& position) const {
  // Half-open, so rectangles that share an edge do not both claim it. Corners at ground points (0,
  // 0) and (10, 5) hold (0, 0) but not (10, 2); a rectangle without width or height holds nothing.
  return m_rect.x <= position.x && position.x < m_rect.x + m_rect.width && m_rect.y <= position.y &&
         position.y < m_rect.y + m_rect.height;
}

engine::Rect RectangleGrass::CalculateRect() {
  m_rect = GroundBounds(positions);
  return m_rect;
}

bool GrassAreaInfo::IsInGrass(const engine::Vector2& position) const {
  for (const auto& node : grassAreaNodes)
    if (node && node->IsInGrass(position)) return true;
  return false;
}

void GrassAreaXmlConfig::Load(const pugi::xml_node& node) {
  m_data.clear();
  if (!mapxml::NameIs(node, defName())) return;
  for (pugi::xml_node entry = mapxml::FirstElement(node); entry; entry = entry.next_sibling()) {
    if (!mapxml::IsElement(entry)) continue;
    if (!entry.first_attribute()) return;
    auto area = std::make_shared<GrassAreaInfo>();
    area->m_id = mapxml::StrictIntAttribute(entry, "id", "grass area entry");
    mapxml::ForEachElement(entry, [&area](const pugi::xml_node& child) {
      if (!mapxml::NameIs(child, "grassareanode")) return;
      const int type = mapxml::StrictIntAttribute(child, "type", "grass shape");
      std::shared_ptr<GrassAreaNode> shape;
      if (type == static_cast<int>(GrassAreaNode_Type::Triangle))
        shape = std::make_shared<TriangleGrass>();
      else if (type == static_cast<int>(GrassAreaNode_Type::Rectangle))
        shape = std::make_shared<RectangleGrass>();
      else
        throw MapXmlError("grass shape <" + std::string(child.name()) + ">: type " + std::to_string(type) +
                              " is neither 3 (triangle) nor 4 (rectangle)",
                          child.offset_debug());
      // Each element child adds a point, a zero one if it is not a "position", so a stray element
      // ahead of the corners shifts which three a triangle tests.
      mapxml::ForEachElement(
          child, [&shape](const pugi::xml_node& point) { shape->positions.push_back(mapxml::ReadAreaPoint(point)); });
      // Must follow the reading of the points: the rectangle test looks at m_rect alone, never at
      // positions.
      if (auto* rectangle = dynamic_cast<RectangleGrass*>(shape.get())) rectangle->CalculateRect();
      area->grassAreaNodes.push_back(std::move(shape));
    });
    m_data.push_back(std::move(area));
  }
}

int GrassAreaXmlConfig::GetGrassId(const engine::Vector2& pos) const {
  for (const auto& area : m_data)
    if (area && area->IsInGrass(pos)) return area->m_id;
  return -1;
}
