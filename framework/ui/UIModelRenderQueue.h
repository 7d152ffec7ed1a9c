// Keeps a 3D model inside a window just above a widget's draw call: its materials are renumbered from
// the draw call's queue + 1 whenever that queue moves (a window re-layered, a draw-call rebuild).
// Placed by the UI authors inside window templates. Exported to the scripts. Main thread only.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/widgets/Widget.h"

class UIModelRenderQueue : public engine::Behaviour {
  ENGINE_COMPONENT(UIModelRenderQueue)

 public:
  // Renumbers the model over the widget (or over the nearest panel without one).
  void Set();
  // The widget's draw-call queue (0 while it has no draw call); without a widget the nearest panel's
  // starting queue; with neither, "panel is null" is logged and 0 answered.
  int GetRenderQueue() const;
  // Follows the widget on `go` (none when it has none) from now on.
  void SetWidget(engine::GameObject* go);

  engine::Ref<engine::Widget> parentWidget;
  bool materialShared = false;
  int renderQueue = 0;

 protected:
  // An unauthored widget is the one on the parent object, when there is one.
  void Start() override;
  // One integer compared per frame; the renumbering only on change.
  void Update() override;
};
