#include "engine/widgets/WidgetPanel.h"

namespace engine {

WidgetPanel::WidgetPanel() = default;
WidgetPanel::~WidgetPanel() = default;

}  // namespace engine
