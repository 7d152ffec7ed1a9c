// The widget toolkit's panel: the drawing group of the widgets below it. For now only its depth, the
// order among panels; the panel's layer is its GameObject's. The UI toolkit grows the rest. Main
// thread only.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class WidgetPanel : public Behaviour {
  ENGINE_COMPONENT(WidgetPanel)

 public:
  WidgetPanel();
  ~WidgetPanel() override;

  int depth() const { return m_depth; }
  void SetDepth(int depth) { m_depth = depth; }

 private:
  int m_depth = 0;
};

}  // namespace engine
