#include "engine/widgets/WidgetAnchor.h"

namespace engine {

WidgetAnchor::WidgetAnchor() = default;
WidgetAnchor::~WidgetAnchor() = default;

}  // namespace engine
