// Grass areas of a map: each area a set of shapes (triangles and rectangles) on the ground plane,
// queried with ground points (world x, world z). Shapes and areas are strict about their "id" and
// "type" attributes like the safe areas. Main thread only.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "framework/scene/IXmlCofig.h"

enum class GrassAreaNode_Type : int {
  Triangle = 3,
  Rectangle = 4,
};

class GrassAreaNode {
 public:
  virtual ~GrassAreaNode() = default;

  // `position` is a ground point: (world x, world z).
  virtual bool IsInGrass(const engine::Vector2& position) const { return false; }

  GrassAreaNode_Type type = static_cast<GrassAreaNode_Type>(0);
  std::vector<engine::Vector3> positions;
};

class TriangleGrass : public GrassAreaNode {
 public:
  TriangleGrass() { type = GrassAreaNode_Type::Triangle; }

  // Edges and corners are inside, whichever way the corners wind; corners on one line hold only the
  // points between them. std::logic_error with fewer than three points.
  bool IsInGrass(const engine::Vector2& position) const override;
  // The 2D cross product x1·y2 − y1·x2.
  static float dot(float x1, float y1, float x2, float y2) { return x1 * y2 - y1 * x2; }
};

class RectangleGrass : public GrassAreaNode {
 public:
  RectangleGrass() { type = GrassAreaNode_Type::Rectangle; }

  // Minimum edges inside, maximum edges outside.
  bool IsInGrass(const engine::Vector2& position) const override;
  // The bounds of positions (see GroundBounds), stored in m_rect.
  engine::Rect CalculateRect();

  engine::Rect m_rect;
};

class GrassAreaInfo : public GrassAreaNode {
 public:
  // True when any of its shapes holds the point.
  bool IsInGrass(const engine::Vector2& position) const override;

  int m_id = 0;
  std::vector<std::shared_ptr<GrassAreaNode>> grassAreaNodes;
};

class GrassAreaXmlConfig : public IXmlCofig {
 public:
  static constexpr std::string_view ClassName = "GrassAreaXmlConfig";

  // An entry without any attribute ends the def; a shape "type" other than 3 and 4 refuses it.
  void Load(const pugi::xml_node& node) override;
  virtual std::string_view defName() const { return "grassareadef"; }

  // The id of the first area in file order that holds the ground point; -1 when none does.
  int GetGrassId(const engine::Vector2& pos) const;

  std::vector<std::shared_ptr<GrassAreaInfo>> m_data;
};
