// Safe and unsafe areas of a map: each area a list of world points with its kind and id, and the
// bounding rectangle of its points on the ground plane (world x, world z). The area defs are strict:
// an entry's "areainfotype" and "id" must be decimal integers, or the config is refused. Main thread
// only.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "framework/scene/IXmlCofig.h"

namespace CommonEnum {

// What "areainfotype" means; the scripts interpret it.
enum class AreaInfo_Type : int {
  SafeArea = 0,
  RedVillageSafeArea = 1,
  RedVillage = 2,
  ShopArea = 3,
  GrassArea = 4,
  NoSafeArea = 5,
};

}  // namespace CommonEnum

// The bounding rectangle on the ground plane of `points`: x and y are the smallest world x and world
// z, width and height the extents; (0, 0, 0, 0) for no points.
engine::Rect GroundBounds(const std::vector<engine::Vector3>& points);

struct SafeAreaInfo {
  std::vector<engine::Vector3> safeArea;
  int m_areaType = 0;
  int m_id = 0;
  engine::Rect m_rect;

  // Stores the bounds of safeArea in m_rect and returns them; call again after the points change.
  engine::Rect CalculateRect();
};

class SafeAreaXmlConfig : public IXmlCofig {
 public:
  static constexpr std::string_view ClassName = "SafeAreaXmlConfig";

  // An entry without any attribute ends the def: the areas before it stay.
  void Load(const pugi::xml_node& node) override;
  virtual std::string_view defName() const { return "safeareadef"; }

  const std::vector<std::shared_ptr<SafeAreaInfo>>& data() const { return m_data; }

  std::vector<std::shared_ptr<SafeAreaInfo>> m_data;
};

class NoSafeAreaXmlConfig : public SafeAreaXmlConfig {
 public:
  static constexpr std::string_view ClassName = "NoSafeAreaXmlConfig";

  std::string_view defName() const override { return "nosafeareadef"; }
};
