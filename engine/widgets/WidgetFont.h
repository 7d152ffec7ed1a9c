// A bitmap font of the widget toolkit: a glyph atlas at one native size. Headless there is no atlas to
// read; the font is a named asset that labels carry (the floating damage numbers pick one per kind of
// hit) and its native size. Main thread only once handed out.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace engine {

class WidgetFont final : public Object {
 public:
  static constexpr std::string_view AssetTypeName = "WidgetFont";
  std::string_view GetTypeName() const override { return AssetTypeName; }

  explicit WidgetFont(std::string name, int defaultSize = 30);

  int defaultSize() const { return m_defaultSize; }

 private:
  int m_defaultSize;
};

}  // namespace engine
