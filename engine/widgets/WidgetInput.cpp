#include "engine/widgets/WidgetInput.h"

#include "engine/widgets/WidgetLabel.h"

namespace engine {
namespace {

bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

// The first `limit` UTF-8 characters.
std::string_view CutToCharacters(std::string_view text, int limit) {
  if (limit <= 0) return text;
  int count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!StartsCharacter(text[i])) continue;
    if (count == limit) return text.substr(0, i);
    ++count;
  }
  return text;
}

}  // namespace

WidgetInput::WidgetInput() = default;
WidgetInput::~WidgetInput() = default;

void WidgetInput::SetValue(std::string_view value) {
  const std::string_view cut = CutToCharacters(value, characterLimit);
  if (cut == m_value) return;
  m_value = std::string(cut);
  UpdateLabel();
  // A handler may destroy the field (a dialog closing itself): the list walked must not go with it.
  const WidgetDelegate<> handlers = onChange;
  handlers.Invoke();
}

void WidgetInput::Submit() {
  const WidgetDelegate<> handlers = onSubmit;
  handlers.Invoke();
}

void WidgetInput::Start() { UpdateLabel(); }

void WidgetInput::UpdateLabel() {
  if (WidgetLabel* shown = label.Get()) shown->SetText(m_value.empty() ? defaultText : m_value);
}

}  // namespace engine
