/*
 * Works out where the clip region must sit over the content for a drag amount, and moves the
 * panel's clip offset and the object against each other to get there. ComputeTargets measures the
 * content with bounds() and yields both end values; SetDragAmount writes them at once or hands
 * them to two tweens. Those tweens carry this scroll view as their target, which is how a later
 * SetDragAmount, DisableSpring and OnDestroy stop them. MoveRelative skips the targets and shifts
 * both values by a given step.
 */
#include "engine/widgets/WidgetScrollView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/WidgetPanel.h"

namespace engine {
namespace {

// The part of the clip region content shows through: soft edges fade, so they do not count.
Vector2 VisibleSize(const WidgetPanel& panel) {
  // A 300x200 region with softness 4 on both axes shows 292x192, since both opposite edges fade.
  const Vector4 region = panel.finalClipRegion();
  Vector2 size(region.z, region.w);
  if (panel.clipping() == WidgetPanel::Clipping::SoftClip) {
    size.x -= panel.clipSoftness().x * 2.0f;
    size.y -= panel.clipSoftness().y * 2.0f;
  }
  return size;
}

}  // namespace

WidgetScrollView::WidgetScrollView() = default;
WidgetScrollView::~WidgetScrollView() = default;

WidgetPanel* WidgetScrollView::panel() const { return GetComponent<WidgetPanel>(); }

Bounds WidgetScrollView::bounds() const {
  // Const queries that measure the content, such as shouldMove, come through here and clear the
  // mark too, so read boundsInvalidated() before them.
  m_boundsInvalid = false;
  Bounds result;
  bool first = true;
  const Transform* self = transform();
  for (const Widget* widget : gameObject()->GetComponentsInChildren<Widget>(false)) {
    for (const Vector3& corner : widget->worldCorners()) {
      const Vector3 local = self->InverseTransformPoint(corner);
      // The box starts from the first corner, so the origin does not count as content; with no
      // widgets the default Bounds is returned.
      if (first) {
        result = Bounds(local, Vector3::zero);
        first = false;
      } else {
        result.Encapsulate(local);
      }
    }
  }
  return result;
}

bool WidgetScrollView::shouldMoveHorizontally() const {
  const WidgetPanel* p = panel();
  if (!p || movement == Movement::Vertical) return false;
  return bounds().Size().x > VisibleSize(*p).x;
}

bool WidgetScrollView::shouldMoveVertically() const {
  const WidgetPanel* p = panel();
  if (!p || movement == Movement::Horizontal) return false;
  return bounds().Size().y > VisibleSize(*p).y;
}

bool WidgetScrollView::shouldMove() const { return shouldMoveHorizontally() || shouldMoveVertically(); }

bool WidgetScrollView::ComputeTargets(float x, float y, Targets& targets) const {
  const WidgetPanel* p = panel();
  if (!p) return false;
  const Bounds content = bounds();
  const Vector4 region = p->finalClipRegion();
  const Vector2 visible = VisibleSize(*p);
  const Vector3 min = content.Min();
  const Vector3 max = content.Max();
  // An axis that is locked, or whose content fits, keeps the present centre and so gets a delta of
  // 0.
  Vector2 centre(region.x, region.y);
  // Content from 0 to 1000 with 292 visible: the centre runs from 146 to 854, and x = 0.5 gives
  // 500. The y ends are swapped below, so that 0 is the top.
  if (movement != Movement::Vertical && content.Size().x > visible.x)
    centre.x = Mathf::Lerp(min.x + visible.x * 0.5f, max.x - visible.x * 0.5f, x);
  if (movement != Movement::Horizontal && content.Size().y > visible.y)
    centre.y = Mathf::Lerp(max.y - visible.y * 0.5f, min.y + visible.y * 0.5f, y);
  const Vector2 delta(centre.x - region.x, centre.y - region.y);
  // The region already includes the present offset, so only the difference is added.
  targets.clipOffset = p->clipOffset() + delta;
  // The object moves the opposite way in its parent's space, so the clip region stays on screen.
  const Vector3 scale = transform()->localScale();
  // The delta is in local units: at scale 2, a delta of 10 moves the object by 20 in its parent's
  // space.
  targets.localPosition = transform()->localPosition() - Vector3(delta.x * scale.x, delta.y * scale.y, 0.0f);
  return true;
}

void WidgetScrollView::SetDragAmount(float x, float y, bool updateScrollbars) {
  SetDragAmount(x, y, updateScrollbars, false);
}

void WidgetScrollView::SetDragAmount(float x, float y, bool updateScrollbars, bool transition) {
  Targets targets;
  // Without a panel nothing changes; past this line panel() is known to be non-null.
  if (!ComputeTargets(x, y, targets)) return;
  // A move still under way would keep writing its own targets over this one.
  TweenManager::Kill(this);
  const Ref<WidgetPanel> panelRef(panel());
  const Ref<Transform> self(transform());
  if (!transition) {
    panelRef->SetClipOffset(targets.clipOffset);
    if (!updateScrollbars) self->SetLocalPosition(targets.localPosition);
  } else {
    // The setters check their objects: the tween may outlive the window it moves.
    Tween* offsetTween = TweenManager::To([panelRef] { return panelRef ? panelRef->clipOffset() : Vector2::zero; },
                                          [panelRef](Vector2 value) {
                                            if (panelRef) panelRef->SetClipOffset(value);
                                          },
                                          targets.clipOffset, kTransitionSeconds);
    if (offsetTween) offsetTween->SetTarget(this);
    if (!updateScrollbars) {
      Tween* moveTween = TweenManager::To([self] { return self ? self->localPosition() : Vector3::zero; },
                                          [self](Vector3 value) {
                                            if (self) self->SetLocalPosition(value);
                                          },
                                          targets.localPosition, kTransitionSeconds);
      if (moveTween) moveTween->SetTarget(this);
    }
  }
  if (updateScrollbars) UpdateScrollbars(false);
}

void WidgetScrollView::UpdateScrollbars(bool) {}

void WidgetScrollView::MoveRelative(Vector3 relative) {
  Transform* self = transform();
  self->SetLocalPosition(self->localPosition() + relative);
  WidgetPanel* p = panel();
  if (!p) return;
  p->SetClipOffset(p->clipOffset() - Vector2(relative.x, relative.y));
  // Raised last, so the handler sees the new position and offset.
  p->RaiseClipMove();
}

void WidgetScrollView::DisableSpring() { TweenManager::Kill(this); }

void WidgetScrollView::OnDestroy() { TweenManager::Kill(this); }

}  // namespace engine
