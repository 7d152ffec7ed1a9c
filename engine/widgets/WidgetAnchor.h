// The widget toolkit's anchor: keeps its object placed relative to a target transform (its world
// position plus `offset`). It places itself in its Update: every frame, or — in the run-once modes —
// once after each enabling, after which it disables itself. Script-bound behaviours switch anchors
// back on in their enable step.
//
// The game's own extension: chaining after a container. An anchor whose `container` object carries an
// anchor of its own runs again each time that anchor has placed itself; `onAnchor` is raised after a
// run-once placement. Main thread only.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "engine/widgets/WidgetDelegate.h"

namespace engine {

class WidgetAnchor : public Behaviour {
  ENGINE_COMPONENT(WidgetAnchor)

 public:
  enum class AnchorUpdate { OnEnable, OnUpdate, OnStart };

  WidgetAnchor();
  ~WidgetAnchor() override;

  // Authored.
  AnchorUpdate updateAnchors = AnchorUpdate::OnUpdate;
  Ref<Transform> target;
  Vector3 offset = Vector3::zero;

  bool runsOnlyOnce() const { return updateAnchors != AnchorUpdate::OnUpdate; }
  // Places the object now (the toolkit's anchor pass), with the run-once tail of the extension.
  void UpdateAnchor();

  // --- The game's extensions ---
  // Authored: the anchored object this one is laid out after.
  Ref<GameObject> container;
  WidgetDelegate<> onAnchor;
  // Enables the anchor, then UpdateAnchorAfterContainer().
  void UpdateAnchors();
  // Chains this anchor after the container's: a mutual pair is logged and not chained; the handler
  // that re-enables this anchor is added once, however often this runs.
  void UpdateAnchorAfterContainer();

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  bool m_pending = true;
};

}  // namespace engine
