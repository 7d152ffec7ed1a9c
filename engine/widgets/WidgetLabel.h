// A text widget. Headless, glyphs are laid out on a fixed grid: each character is half the font size
// wide and one font size high, lines break at '\n', starting at the top-left corner. Markup tags
// ("[ff0000]", "[b]", "[url=...]", "[-]", "[/url]") are kept in the text and left out of the printed
// text while `supportEncoding` is on.
//
// The game's own extensions: language keys (the label shows the text of a language key, fetched
// through a lookup the framework installs), stripping markup from text set at run time
// (`mIgnoreBBCode`), and `GetUrlAtPosition1`. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Vector.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/WidgetFont.h"

namespace engine {

class WidgetLabel : public Widget {
  ENGINE_COMPONENT(WidgetLabel)

 public:
  WidgetLabel();
  ~WidgetLabel() override;

  const std::string& text() const { return m_text; }
  // Drops the language key, then stores the text (stripped of markup with mIgnoreBBCode) and
  // re-processes the label; the same text again changes nothing else.
  void SetText(std::string_view text);
  // The text as printed: markup left out while supportEncoding is on.
  const std::string& processedText() const { return m_processedText; }
  // Re-lays the text out and, with autoResizeBoxCollider, fits the collider to the widget.
  void ProcessText();

  int fontSize() const { return m_fontSize; }
  void SetFontSize(int size);
  // The printed text's size in pixels on the glyph grid.
  Vector2 printedSize() const;

  // The URL of the "[url=...]" span under a world position; empty when there is none.
  std::string GetUrlAtPosition(Vector3 worldPosition) const;

  // Authored.
  bool supportEncoding = true;
  bool autoResizeBoxCollider = false;

  // What a text too large for the widget does; ResizeFreely makes the widget the printed size.
  enum class Overflow { ShrinkContent, ClampContent, ResizeFreely, ResizeHeight };
  enum class Effect { None, Shadow, Outline };
  enum class Alignment { Automatic, Left, Center, Right };
  static EnumNameTable<Overflow> OverflowNames();
  static EnumNameTable<Effect> EffectNames();
  static EnumNameTable<Alignment> AlignmentNames();

  Overflow overflowMethod() const { return m_overflow; }
  void SetOverflowMethod(Overflow overflow);
  Effect effectStyle() const { return m_effect; }
  void SetEffectStyle(Effect effect);
  Alignment alignment() const { return m_alignment; }
  void SetAlignment(Alignment alignment);
  // The bitmap font it prints with; none: the toolkit's default font.
  const std::shared_ptr<WidgetFont>& bitmapFont() const { return m_bitmapFont; }
  void SetBitmapFont(std::shared_ptr<WidgetFont> font);

  // --- The game's extensions ---
  // Authored: strip markup tags from text set at run time.
  bool mIgnoreBBCode = false;
  // Authored: the language key of the text (0: none).
  int languageKeyID = 0;
  int LanguageKeyID() const { return languageKeyID; }
  // Above 0: the stored text becomes the key's text at once, shown at the next rebuild.
  void SetLanguageKeyID(int key);
  // The same as GetUrlAtPosition, under a name scripts can pick without overload ambiguity.
  std::string GetUrlAtPosition1(Vector3 worldPosition) const { return GetUrlAtPosition(worldPosition); }

  // The text of a language key, or none; installed by the framework (Helpers::GetLanguageString).
  // Without a lookup every key reads as none.
  using LanguageLookup = std::function<std::optional<std::string>(int key)>;
  static void SetLanguageLookup(LanguageLookup lookup);

  // Markup the scripts' coloured text uses: "[" word characters "]" and "[-]".
  static std::string StripBBCode(std::string_view text);
  // Every tag left out, "[url=...]" and closing tags included: the printed form.
  static std::string StripAllMarkup(std::string_view text);

 protected:
  void Start() override;
  void OnFill(WidgetGeometry& geometry) override;

 private:
  friend void RegisterWidgetComponents();

  std::string m_text;
  std::string m_processedText;
  int m_fontSize = 16;
  Overflow m_overflow = Overflow::ShrinkContent;
  Effect m_effect = Effect::None;
  Alignment m_alignment = Alignment::Automatic;
  std::shared_ptr<WidgetFont> m_bitmapFont;
};

}  // namespace engine
