// The widget toolkit's anchor: keeps a widget placed relative to another rectangle. For now only the
// part the script-bound behaviours need, the enabled flag that their enable step switches back on; the
// placement itself comes with the UI toolkit. Main thread only.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class WidgetAnchor : public Behaviour {
  ENGINE_COMPONENT(WidgetAnchor)

 public:
  WidgetAnchor();
  ~WidgetAnchor() override;
};

}  // namespace engine
