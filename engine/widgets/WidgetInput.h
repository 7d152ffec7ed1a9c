// A text input field: its value, shown in a label, with change and submit callbacks.
//
// The game's own extension: onUpArrow and onDownArrow, which the scripts set; nothing in the toolkit
// raises them yet (there is no key input headless). Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/widgets/WidgetDelegate.h"

namespace engine {

class WidgetLabel;

class WidgetInput final : public Behaviour {
  ENGINE_COMPONENT(WidgetInput)

 public:
  WidgetInput();
  ~WidgetInput() override;

  // Authored.
  Ref<WidgetLabel> label;
  // 0: no limit (characters, not bytes).
  int characterLimit = 0;
  std::string defaultText;

  const std::string& value() const { return m_value; }
  // Cut to the character limit; raises onChange when it changed, and shows it in the label.
  void SetValue(std::string_view value);
  // Raises onSubmit.
  void Submit();

  WidgetDelegate<> onChange;
  WidgetDelegate<> onSubmit;

  // --- The game's extensions ---
  WidgetDelegate<> onUpArrow;
  WidgetDelegate<> onDownArrow;

 protected:
  void Start() override;

 private:
  void UpdateLabel();

  std::string m_value;
};

}  // namespace engine
