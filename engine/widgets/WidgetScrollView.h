// A scroll view: moves the content of a clipped panel (on the same object) under its clip region.
// The drag amount (0..1 on each axis; x 0 is the left edge of the content, y 0 the top) places the
// panel's clip region over the content; the panel's object moves the opposite way, so the content
// stays where it is on screen while the clip region travels over it.
//
// The game's own extensions: SetDragAmount with a `transition` (the same move, tweened over half a
// second) and GetShouldMove. Main thread only.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector.h"

namespace engine {

class WidgetPanel;

class WidgetScrollView final : public Behaviour {
  ENGINE_COMPONENT(WidgetScrollView)

 public:
  enum class Movement { Horizontal, Vertical, Unrestricted };

  static constexpr float kTransitionSeconds = 0.5f;

  WidgetScrollView();
  ~WidgetScrollView() override;

  // Authored.
  Movement movement = Movement::Horizontal;

  // The panel on the same object; null without one.
  WidgetPanel* panel() const;
  // The widgets below the scroll view, in the panel's local space.
  Bounds bounds() const;
  // The content is larger than the clip region along a movable axis.
  bool shouldMove() const;
  bool shouldMoveHorizontally() const;
  bool shouldMoveVertically() const;

  // Places the clip region at the drag amount: the panel's clip offset and, unless the scroll bars
  // are being updated, the object's local position are set at once; then the scroll bars update.
  void SetDragAmount(float x, float y, bool updateScrollbars);
  // Brings the scroll bars to the drag amount. This toolkit has no scroll-bar widgets yet, so there is
  // nothing to move; the bounds are computed afresh on every query anyway.
  void UpdateScrollbars(bool recalculateBounds);

  // --- The game's extensions ---
  // `transition` true: the same targets, reached by two tweens (clip offset and, unless the scroll
  // bars are being updated, local position) over kTransitionSeconds; a new move replaces a running one.
  void SetDragAmount(float x, float y, bool updateScrollbars, bool transition);
  bool GetShouldMove() const { return shouldMove(); }

  // Authored: keep the content inside the clip region (a wrap list whose items all fit in its index
  // range turns it off, since its content is endless).
  bool restrictWithinPanel = true;
  // Moves the content by `relative` (the object moves, the clip offset the opposite way), then raises
  // the panel's clip-move handler before returning.
  void MoveRelative(Vector3 relative);
  // Stops the running drag-amount transition, the toolkit's only spring-like move.
  void DisableSpring();
  // The bounds are computed afresh on every query; the mark tells a layout pass it must not trust
  // any bounds it kept. Cleared by the next query of bounds().
  void InvalidateBounds() { m_boundsInvalid = true; }
  bool boundsInvalidated() const { return m_boundsInvalid; }

 protected:
  void OnDestroy() override;

 private:
  // The clip offset and local position the drag amount asks for.
  struct Targets {
    Vector2 clipOffset;
    Vector3 localPosition;
  };
  bool ComputeTargets(float x, float y, Targets& targets) const;

  mutable bool m_boundsInvalid = false;
};

}  // namespace engine
