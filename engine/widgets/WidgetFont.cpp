/*
 * Stores the name in the Object base and the native size.
 */
#include "engine/widgets/WidgetFont.h"

#include <utility>

namespace engine {

WidgetFont::WidgetFont(std::string name, int defaultSize) : Object(std::move(name)), m_defaultSize(defaultSize) {}

}  // namespace engine
