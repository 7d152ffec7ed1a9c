// The toolkit's small controls beside the drop-down list: a table that lays its children out in a grid,
// a drag relay that scrolls the nearest scroll view, a sound played on a trigger, and a slider with a
// value and change handlers. Main thread only.
#pragma once

#include <memory>

#include "engine/content/Assets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/widgets/WidgetDelegate.h"

namespace engine {

class Widget;
class WidgetScrollView;

// Lays its active children out in rows of `columns` cells of `cellSize`, in child order, going right
// then down from its own origin.
class WidgetTable final : public Behaviour {
  ENGINE_COMPONENT(WidgetTable)

 public:
  // Authored. A columns value below 1 puts every child in one row.
  int columns = 1;
  Vector2 cellSize = Vector2(100.0f, 40.0f);
  bool hideInactive = true;

  void Reposition();
  // How many times Reposition ran (layouts asked for later, a column re-laid after a delay).
  int repositionCount() const { return m_repositions; }

 private:
  int m_repositions = 0;
};

// Put on an item inside a scroll view: dragging the item scrolls the view.
class WidgetDragScrollView final : public Behaviour {
  ENGINE_COMPONENT(WidgetDragScrollView)

 public:
  // Authored; unset, the nearest scroll view above when the relay wakes.
  Ref<WidgetScrollView> scrollView;

  // A drag by `delta` (local units): the view moves along the axes it may move on.
  void OnDrag(Vector2 delta);

 protected:
  void Awake() override;
};

// Plays its clip once when its trigger happens (the owner of the trigger calls Play for the click and
// press triggers; enabling and disabling play by themselves).
class WidgetPlaySound final : public Behaviour {
  ENGINE_COMPONENT(WidgetPlaySound)

 public:
  enum class Trigger { OnClick, OnMouseOver, OnMouseOut, OnPress, OnRelease, Custom, OnEnable, OnDisable };

  // Authored.
  std::shared_ptr<AudioClip> audioClip;
  Trigger trigger = Trigger::OnClick;
  float volume = 1.0f;
  float pitch = 1.0f;

  void Play();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// A value between 0 and 1 with change handlers; a foreground widget, when given, is as wide as the
// value's share of its full width.
class WidgetSlider final : public Behaviour {
  ENGINE_COMPONENT(WidgetSlider)

 public:
  float value() const { return m_value; }
  // Clamped to [0, 1]; a change runs the handlers.
  void SetValue(float value);
  WidgetDelegate<> onChange;

  // Authored.
  Ref<Widget> foregroundWidget;
  int fullWidth = 100;

 private:
  float m_value = 1.0f;
};

}  // namespace engine
