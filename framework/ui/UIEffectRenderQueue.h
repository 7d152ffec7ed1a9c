// Keeps a particle effect inside a window next to a widget's draw call: every frame its materials get
// consecutive queues from the draw call's queue + AddRenderQueue. Placed by the UI authors inside window
// templates. Exported to the scripts. Main thread only.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/widgets/Widget.h"

class UIEffectRenderQueue : public engine::Behaviour {
  ENGINE_COMPONENT(UIEffectRenderQueue)

 public:
  // Kept for the scripts, which call it; there is nothing to add.
  void add() {}

  int AddRenderQueue = -1;
  engine::Ref<engine::Widget> m_Widget;
  std::vector<engine::Ref<engine::Renderer>> m_renderers;
  int old = 0;

 protected:
  // An unauthored widget is the nearest one on this object or above.
  void Awake() override;
  // Renderers are searched and every queue rewritten each frame: effects switch their parts on and off
  // while they play, so last frame's list is no guide.
  void Update() override;
};
