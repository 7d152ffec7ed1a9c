// The toolkit's drop-down list: a button that opens a list of its options under (or, with the
// separate-panel option, beside) itself and takes the option clicked as its value. One list is open at
// a time: the toolkit keeps the open list's object ("Drop-down List") in one static slot, `mChild`, and
// the list that opened it in `current`. The operations are virtual so that game lists can keep their
// list open, move it or share the slot. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/lua/Value.h"
#include "engine/math/Vector.h"
#include "engine/widgets/WidgetDelegate.h"

namespace engine {

class GameObject;
class WidgetLabel;
class WidgetSprite;

class WidgetPopupList : public Behaviour {
  ENGINE_COMPONENT(WidgetPopupList)

 public:
  static constexpr std::string_view kListName = "Drop-down List";
  // Rows of the open list, top to bottom, this far apart.
  static constexpr float kItemHeight = 30.0f;

  WidgetPopupList();
  ~WidgetPopupList() override;

  // Authored.
  std::vector<std::string> items;
  // Open the list under the UI root, with a panel of its own (drawn above the rest); off: a child of
  // the list's object.
  bool separatePanel = true;
  Ref<WidgetSprite> highlight;

  const std::string& value() const { return m_value; }
  // A new value is stored, then the change handlers run with `current` set to this list.
  void SetValue(std::string_view value);
  WidgetDelegate<> onChange;

  // The open list's object and the list that opened it; null while none is open.
  static GameObject* mChild();
  static void SetChild(GameObject* child);
  static WidgetPopupList* current();
  static void SetCurrent(WidgetPopupList* list);

  // Builds the open list: one item per option (a label showing it and an event listener whose clicks,
  // presses and hovers come back here), then takes the slot.
  virtual void Show();
  // Destroys the open list at once (nothing finds it by name afterwards) and clears the slot.
  virtual void CloseSelf();
  // Losing the selection closes the list.
  virtual void OnSelect(bool selected);
  // Opens the list when none is open, else closes it.
  virtual void OnClick();
  virtual void OnItemPress(GameObject* item, bool pressed);
  virtual void OnItemHover(GameObject* item, bool hovered);
  // Takes the item's option as the value, then closes.
  virtual void OnItemClick(GameObject* item);
  // Puts the highlight sprite on the label (`instant`: at once; the toolkit has no animated highlight).
  virtual void Highlight(WidgetLabel* label, bool instant);

  // The option an item of the open list stands for: its listener's parameter when that is a Lua string,
  // else its label's text.
  static std::string OptionOf(const GameObject* item);
  // How an item's listener gets its option as a Lua value: the framework's Lua host installs it. Without
  // one (or when it answers nil) the parameter stays nil and the label's text stands for the option.
  using ParameterMaker = std::function<lua::Value(const std::string& option)>;
  static void SetParameterMaker(ParameterMaker maker);
  // Where the highlight goes for a label, in the open list's local space.
  Vector3 GetHighlightPosition(const WidgetLabel& label) const;
  WidgetLabel* highlightedLabel() const { return m_highlightedLabel.Get(); }

 protected:
  void OnDestroy() override;
  void RememberHighlight(WidgetLabel* label) { m_highlightedLabel = label; }

 private:
  std::string m_value;
  Ref<WidgetLabel> m_highlightedLabel;
};

}  // namespace engine
