/*
 * Implements the grid table, the drag relay, the sound trigger and the slider. Each works on its
 * own, acting on its children, a scroll view, the audio player or a foreground widget.
 */
#include "engine/widgets/WidgetControls.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioOneShot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/WidgetScrollView.h"

namespace engine {

void WidgetTable::Reposition() {
  ++m_repositions;
  Transform* self = transform();
  int cell = 0;
  for (int i = 0; i < self->childCount(); ++i) {
    Transform* child = self->GetChild(i);
    if (hideInactive && !child->gameObject()->activeSelf()) continue;
    // With 3 columns, cell 4 falls in row 1, column 4 - 1 × 3 = 1; cells of 100 × 40 put it at
    // (100, -40). The child's z is kept.
    const int row = columns < 1 ? 0 : cell / columns;
    const int column = columns < 1 ? cell : cell - row * columns;
    child->SetLocalPosition(Vector3(static_cast<float>(column) * cellSize.x, -static_cast<float>(row) * cellSize.y,
                                    child->localPosition().z));
    // Counts placed children only, so a skipped inactive child leaves no gap.
    ++cell;
  }
}

void WidgetDragScrollView::Awake() {
  if (!scrollView) scrollView = GetComponentInParent<WidgetScrollView>();
}

void WidgetDragScrollView::OnDrag(Vector2 delta) {
  WidgetScrollView* view = scrollView.Get();
  if (!view) return;
  using Movement = WidgetScrollView::Movement;
  if (view->movement == Movement::Horizontal) delta.y = 0.0f;
  if (view->movement == Movement::Vertical) delta.x = 0.0f;
  view->MoveRelative(Vector3(delta.x, delta.y, 0.0f));
}

void WidgetPlaySound::Play() { AudioOneShot::Play(audioClip, volume, pitch); }

void WidgetPlaySound::OnEnable() {
  if (trigger == Trigger::OnEnable) Play();
}

void WidgetPlaySound::OnDisable() {
  if (trigger == Trigger::OnDisable) Play();
}

void WidgetSlider::SetValue(float value) {
  value = std::clamp(value, 0.0f, 1.0f);
  if (value == m_value) return;
  m_value = value;
  // The foreground is resized before the handlers run, so they see the new width. A full width of
  // 50 at 0.25 gives 12.5, which lround takes to 13.
  if (Widget* foreground = foregroundWidget.Get())
    foreground->SetWidth(static_cast<int>(std::lround(static_cast<float>(fullWidth) * value)));
  const Ref<WidgetSlider> self(this);
  onChange.InvokeWhile([&self] { return static_cast<bool>(self); });
}

}  // namespace engine
