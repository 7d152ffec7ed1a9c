/*
 * Supplies the collider's constructor and destructor; its box is plain data.
 */
#include "engine/widgets/WidgetCollider.h"

namespace engine {

WidgetCollider::WidgetCollider() = default;
WidgetCollider::~WidgetCollider() = default;

}  // namespace engine
