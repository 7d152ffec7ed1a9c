// The typewriter effect of a label on the same object: reveals the label's text a character at a time
// (markup tags appear whole), on real time so a paused game still types. It starts when enabled.
//
// The game's own extension: ResetToBeginning1, a restart that does not finish the current run first.
// Main thread only.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/widgets/WidgetDelegate.h"

namespace engine {

class WidgetLabel;

class WidgetTypewriter final : public Behaviour {
  ENGINE_COMPONENT(WidgetTypewriter)

 public:
  WidgetTypewriter();
  ~WidgetTypewriter() override;

  // Authored.
  int charsPerSecond = 20;

  WidgetDelegate<> onFinished;

  bool isActive() const { return m_active; }
  // The characters of the full text shown so far (tags counted whole).
  size_t shownLength() const { return m_offset; }
  const std::string& fullText() const { return m_fullText; }

  // Shows the whole text at once and raises onFinished (when running).
  void Finish();
  // Finishes the current run, then types the label's text again from the start.
  void ResetToBeginning();

  // --- The game's extension ---
  // Types again from the first character without finishing the current run (no onFinished for it).
  void ResetToBeginning1();

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  WidgetLabel* label() const;
  // Takes the label's text as the text to type, unless it is what this effect last printed.
  void Restart();
  void Show(size_t length);

  std::string m_fullText;
  std::string m_lastShown;
  size_t m_offset = 0;
  double m_next = 0.0;
  bool m_active = false;
  bool m_restart = true;
};

}  // namespace engine
