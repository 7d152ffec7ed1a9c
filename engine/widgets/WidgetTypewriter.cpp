/*
 * Types a label's text by printing ever longer prefixes of it into that label. Enabling or
 * resetting sets flags, and the next Update or Finish lets Restart capture the text and start the
 * clock. Update then moves a byte offset from one stop to the next as time falls due, and Show
 * prints the prefix. A run is marked inactive before its handlers are raised.
 */
#include "engine/widgets/WidgetTypewriter.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/widgets/WidgetLabel.h"

namespace engine {
namespace {

// UTF-8 continuation bytes have the top bits 10, so a multi-byte character is never cut: of the
// two bytes C3 A9, C3 starts a character and A9 does not.
bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

// Returns the tag's length in bytes, or 0. Brackets count as a tag only if the label's own
// stripper leaves nothing of them, so other bracketed text is typed normally.
size_t TagAt(const std::string& text, size_t at) {
  if (at >= text.size() || text[at] != '[') return 0;
  const size_t close = text.find(']', at);
  if (close == std::string::npos) return 0;
  const std::string_view candidate = std::string_view(text).substr(at, close - at + 1);
  return WidgetLabel::StripAllMarkup(candidate).empty() ? candidate.size() : 0;
}

// Where the next visible character after `at` ends, with the markup tags around it: a colour shows
// with the first character it colours, its closing tag with the last.
size_t NextStop(const std::string& text, size_t at) {
  while (const size_t tag = TagAt(text, at)) at += tag;
  // If "[b]" and "[/b]" are tags, "[b]A[/b]B" has its stops at 8 and 9.
  if (at < text.size()) {
    ++at;
    while (at < text.size() && !StartsCharacter(text[at])) ++at;
  }
  while (const size_t tag = TagAt(text, at)) at += tag;
  return at;
}

}  // namespace

WidgetTypewriter::WidgetTypewriter() = default;
WidgetTypewriter::~WidgetTypewriter() = default;

WidgetLabel* WidgetTypewriter::label() const { return GetComponent<WidgetLabel>(); }

void WidgetTypewriter::OnEnable() {
  m_active = true;
  // The text is read at the next Update or Finish, so a label text set in between is the one
  // typed.
  m_restart = true;
}

void WidgetTypewriter::Restart() {
  m_restart = false;
  WidgetLabel* target = label();
  if (!target) {
    m_active = false;
    return;
  }
  // A label still showing part of the last run holds what this effect printed, not new text.
  if (m_fullText.empty() || target->text() != m_lastShown) m_fullText = target->text();
  m_offset = 0;
  // The first step is due at once, so the Update that restarts also shows the first character.
  m_next = Time::realtimeSinceStartupAsDouble();
  Show(0);
}

void WidgetTypewriter::Show(size_t length) {
  m_offset = std::min(length, m_fullText.size());
  m_lastShown = m_fullText.substr(0, m_offset);
  if (WidgetLabel* target = label()) target->SetText(m_lastShown);
}

void WidgetTypewriter::Update() {
  if (!m_active) return;
  if (m_restart) Restart();
  if (!m_active) return;
  const double now = Time::realtimeSinceStartupAsDouble();
  // The floor of 1 keeps a zero or negative rate from breaking the division; a rate of 20 gives
  // 0.05 s.
  const double step = 1.0 / std::max(1, charsPerSecond);
  size_t offset = m_offset;
  // m_next advances by whole steps instead of jumping to now, so a slow frame catches up: 0.2 s at
  // rate 20 reveals about four characters.
  while (offset < m_fullText.size() && m_next <= now) {
    offset = NextStop(m_fullText, offset);
    m_next += step;
  }
  if (offset != m_offset) Show(offset);
  if (m_offset >= m_fullText.size()) {
    m_active = false;
    const Ref<WidgetTypewriter> self(this);
    if (!onFinished.empty()) {
      const WidgetDelegate<> handlers = onFinished;
      handlers.Invoke();
    }
  }
}

void WidgetTypewriter::Finish() {
  if (!m_active) return;
  // A pending restart must take the label's text first, or Show would print the previous run's
  // text.
  if (m_restart) Restart();
  Show(m_fullText.size());
  m_active = false;
  if (!onFinished.empty()) {
    const WidgetDelegate<> handlers = onFinished;
    handlers.Invoke();
  }
}

void WidgetTypewriter::ResetToBeginning() {
  Finish();
  m_active = true;
  m_restart = true;
}

// The label keeps its partial text, which Restart recognises as m_lastShown, so m_fullText
// survives.
void WidgetTypewriter::ResetToBeginning1() {
  m_active = true;
  m_restart = true;
}

}  // namespace engine
