/*
 * Turns a label's raw text into printed text and lays it out on a fixed character grid. The text
 * and size setters mark the widget changed, and ProcessText derives the printed form and fits the
 * widget and its collider where asked; OnFill derives that form again and emits one quad per
 * visible character. GetUrlAtPosition walks the raw text over the same grid, so it, printedSize
 * and OnFill must agree on cell size and on what counts as a character. The language lookup is
 * shared by all labels and has to be installed before a label with a key starts.
 */
#include "engine/widgets/WidgetLabel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/widgets/WidgetCollider.h"

namespace engine {
namespace {

// Created on first use and never destroyed, so the installed callable is not torn down during
// exit.
WidgetLabel::LanguageLookup& Lookup() {
  static auto* lookup = new WidgetLabel::LanguageLookup();
  return *lookup;
}

bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// "[-]" or "[" word characters "]" at `at`: its length, else 0.
size_t BBCodeTagLength(std::string_view text, size_t at) {
  if (at >= text.size() || text[at] != '[') return 0;
  // Needs its own test, because '-' is not a word character.
  if (text.substr(at, 3) == "[-]") return 3;
  size_t end = at + 1;
  while (end < text.size() && IsWordChar(text[end])) ++end;
  // Empty brackets and unclosed tags stay ordinary text: "[]" and "[ff" give 0, while "[ff0000]"
  // gives 8.
  if (end == at + 1 || end >= text.size() || text[end] != ']') return 0;
  return end - at + 1;
}

// Any markup tag at `at` — the word tags, closing tags ("[/b]", "[/url]") and "[url=...]" — its length,
// else 0.
size_t MarkupTagLength(std::string_view text, size_t at) {
  if (const size_t length = BBCodeTagLength(text, at)) return length;
  if (at >= text.size() || text[at] != '[') return 0;
  // The URL runs to the first ']', so it cannot contain one itself. Without a ']' the whole thing
  // is printed as text.
  if (text.substr(at, 5) == "[url=") {
    const size_t close = text.find(']', at + 5);
    return close == std::string_view::npos ? 0 : close - at + 1;
  }
  if (text.substr(at, 2) == "[/") {
    size_t end = at + 2;
    while (end < text.size() && IsWordChar(text[end])) ++end;
    if (end == at + 2 || end >= text.size() || text[end] != ']') return 0;
    return end - at + 1;
  }
  return 0;
}

// `text` without the tags that `tagLength` finds.
std::string StripTags(std::string_view text, size_t (*tagLength)(std::string_view, size_t)) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    // Length 0 means no tag starts here. The byte is then copied as it is, which keeps multi-byte
    // characters whole.
    if (const size_t length = tagLength(text, i)) {
      i += length;
      continue;
    }
    out.push_back(text[i++]);
  }
  return out;
}

// UTF-8 continuation bytes have the form 10xxxxxx. Counting the other bytes counts characters: "é"
// is C3 A9, and only C3 counts.
bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

}  // namespace

WidgetLabel::WidgetLabel() = default;
WidgetLabel::~WidgetLabel() = default;

void WidgetLabel::SetLanguageLookup(LanguageLookup lookup) { Lookup() = std::move(lookup); }

std::string WidgetLabel::StripBBCode(std::string_view text) { return StripTags(text, &BBCodeTagLength); }

std::string WidgetLabel::StripAllMarkup(std::string_view text) { return StripTags(text, &MarkupTagLength); }

void WidgetLabel::SetText(std::string_view text) {
  // Cleared before the equality test, so setting even the same text drops the key and a later
  // Start does not replace the text.
  languageKeyID = 0;
  if (text == m_text) return;
  if (!text.empty()) {
    m_text = mIgnoreBBCode ? StripBBCode(text) : std::string(text);
  } else {
    if (m_text.empty()) return;
    m_text.clear();
  }
  MarkAsChanged();
  ProcessText();
}

// A key of 0 or less leaves the text alone. A positive key without a text empties the label,
// unlike Start, which then keeps the authored text.
void WidgetLabel::SetLanguageKeyID(int key) {
  languageKeyID = key;
  if (key <= 0) return;
  const LanguageLookup& lookup = Lookup();
  std::optional<std::string> text = lookup ? lookup(key) : std::nullopt;
  m_text = text.value_or(std::string());
}

void WidgetLabel::ProcessText() {
  m_processedText = supportEncoding ? StripAllMarkup(m_text) : m_text;
  if (m_overflow == Overflow::ResizeFreely) {
    const Vector2 size = printedSize();
    // The casts drop fractions: three characters at font size 15 print 22.5 wide and ask for 22.
    SetDimensions(static_cast<int>(size.x), static_cast<int>(size.y));
  }
  // Done after the resize above, so the collider gets the new size. Its center is the middle of
  // the drawn rectangle: edges 0 and 40 across, -16 and 0 up, give (20, -8).
  if (autoResizeBoxCollider) {
    if (WidgetCollider* collider = GetComponent<WidgetCollider>()) {
      const Vector4 d = drawingDimensions();
      collider->center = Vector3((d.x + d.z) * 0.5f, (d.y + d.w) * 0.5f, 0.0f);
      collider->size = Vector3(static_cast<float>(width()), static_cast<float>(height()), 0.0f);
    }
  }
}

void WidgetLabel::SetFontSize(int size) {
  // The minimum of 1 also keeps GetUrlAtPosition from dividing by a zero cell size.
  size = std::max(size, 1);
  if (size == m_fontSize) return;
  m_fontSize = size;
  MarkAsChanged();
  // A label sized by its text grows and shrinks with its glyphs.
  if (m_overflow == Overflow::ResizeFreely) ProcessText();
}

// Measures the text left by the last ProcessText. "Hello\nHi" at font size 16 is 5 columns and 2
// lines, so 40 by 32; a trailing '\n' counts as one more line.
Vector2 WidgetLabel::printedSize() const {
  size_t lines = m_processedText.empty() ? 0 : 1;
  size_t column = 0;
  size_t widest = 0;
  for (char byte : m_processedText) {
    if (byte == '\n') {
      ++lines;
      column = 0;
      continue;
    }
    if (StartsCharacter(byte)) widest = std::max(widest, ++column);
  }
  return Vector2(static_cast<float>(widest) * static_cast<float>(m_fontSize) * 0.5f,
                 static_cast<float>(lines) * static_cast<float>(m_fontSize));
}

std::string WidgetLabel::GetUrlAtPosition(Vector3 worldPosition) const {
  const Vector3 local = transform()->InverseTransformPoint(worldPosition);
  const Vector4 d = drawingDimensions();
  const float glyphWidth = static_cast<float>(m_fontSize) * 0.5f;
  const float lineHeight = static_cast<float>(m_fontSize);
  const float x = local.x - d.x;
  // Rows count downwards from the top edge, while local y grows upwards. At font size 16, a point
  // 20 right of and 20 below the top-left corner is column 2, row 1.
  const float y = d.w - local.y;
  if (x < 0.0f || y < 0.0f) return {};
  const long column = static_cast<long>(std::floor(x / glyphWidth));
  const long row = static_cast<long>(std::floor(y / lineHeight));
  // Walk the text as it prints, keeping the URL whose span is open.
  std::string_view text = m_text;
  std::string url;
  long atRow = 0;
  long atColumn = 0;
  for (size_t i = 0; i < text.size();) {
    // The raw text is walked because the processed text has lost its URLs. Tags take up no column;
    // with supportEncoding off they are printed, so they count as characters and open no span.
    if (supportEncoding) {
      if (const size_t length = MarkupTagLength(text, i)) {
        // "[url=shop]" is 10 bytes long: skipping the 5 of "[url=" and dropping the ']' leaves 4,
        // "shop".
        const std::string_view tag = text.substr(i, length);
        if (tag.starts_with("[url="))
          url = std::string(tag.substr(5, tag.size() - 6));
        else if (tag == "[/url]")
          url.clear();
        i += length;
        continue;
      }
    }
    const char byte = text[i++];
    if (byte == '\n') {
      ++atRow;
      atColumn = 0;
      continue;
    }
    if (!StartsCharacter(byte)) continue;
    // The first character in the wanted cell decides, and outside a span the URL is empty. A point
    // past the end of its line or below the text matches no cell and gets the empty result at the
    // end.
    if (atRow == row && atColumn == column) return url;
    ++atColumn;
  }
  return {};
}

void WidgetLabel::Start() {
  Widget::Start();
  // The key's text replaces the authored one. If the lookup has none, the authored text stays and
  // the key is logged.
  if (languageKeyID >= 1) {
    const LanguageLookup& lookup = Lookup();
    std::optional<std::string> text = lookup ? lookup(languageKeyID) : std::nullopt;
    if (text)
      m_text = std::move(*text);
    else
      Debug::LogError(std::to_string(languageKeyID) + ":is empty");
  }
  MarkAsChanged();
  ProcessText();
}

namespace {
using Overflow = WidgetLabel::Overflow;
using Effect = WidgetLabel::Effect;
using Alignment = WidgetLabel::Alignment;
// The array length is written out, so a new enumerator needs a new row and a higher count.
constexpr std::array<std::pair<std::string_view, Overflow>, 4> kOverflowNames{
    {{"ShrinkContent", Overflow::ShrinkContent},
     {"ClampContent", Overflow::ClampContent},
     {"ResizeFreely", Overflow::ResizeFreely},
     {"ResizeHeight", Overflow::ResizeHeight}}};
constexpr std::array<std::pair<std::string_view, Effect>, 3> kEffectNames{
    {{"None", Effect::None}, {"Shadow", Effect::Shadow}, {"Outline", Effect::Outline}}};
constexpr std::array<std::pair<std::string_view, Alignment>, 4> kAlignmentNames{{{"Automatic", Alignment::Automatic},
                                                                                 {"Left", Alignment::Left},
                                                                                 {"Center", Alignment::Center},
                                                                                 {"Right", Alignment::Right}}};
}  // namespace

EnumNameTable<WidgetLabel::Overflow> WidgetLabel::OverflowNames() { return kOverflowNames; }
EnumNameTable<WidgetLabel::Effect> WidgetLabel::EffectNames() { return kEffectNames; }
EnumNameTable<WidgetLabel::Alignment> WidgetLabel::AlignmentNames() { return kAlignmentNames; }

void WidgetLabel::SetOverflowMethod(Overflow overflow) {
  if (m_overflow == overflow) return;
  m_overflow = overflow;
  MarkAsChanged();
  // Switching to ResizeFreely has to size the widget at once. Switching away leaves the last size
  // in place.
  ProcessText();
}

// Neither this nor the alignment enters printedSize, so marking the widget changed is enough and
// the text is not processed again.
void WidgetLabel::SetEffectStyle(Effect effect) {
  if (m_effect == effect) return;
  m_effect = effect;
  MarkAsChanged();
}

void WidgetLabel::SetAlignment(Alignment alignment) {
  if (m_alignment == alignment) return;
  m_alignment = alignment;
  MarkAsChanged();
}

void WidgetLabel::SetBitmapFont(std::shared_ptr<WidgetFont> font) {
  // Compares the pointers, not the fonts' contents. The label's font size stays as it is, whatever
  // the font's default size.
  if (m_bitmapFont == font) return;
  m_bitmapFont = std::move(font);
  MarkAsChanged();
}

void WidgetLabel::OnFill(WidgetGeometry& geometry) {
  // Derived again here because SetLanguageKeyID and a direct write to supportEncoding change the
  // result without calling ProcessText.
  m_processedText = supportEncoding ? StripAllMarkup(m_text) : m_text;
  const Vector4 d = drawingDimensions();
  const float glyphWidth = static_cast<float>(m_fontSize) * 0.5f;
  const float lineHeight = static_cast<float>(m_fontSize);
  float row = 0.0f;
  float column = 0.0f;
  for (char byte : m_processedText) {
    if (byte == '\n') {
      row += 1.0f;
      column = 0.0f;
      continue;
    }
    if (!StartsCharacter(byte)) continue;
    // A space gets no quad but still advances the column. With the top-left corner at (0, 0) and
    // font size 16, row 1, column 2 fills x 16 to 24 and y -32 to -16.
    if (byte != ' ') {
      const float left = d.x + column * glyphWidth;
      const float top = d.w - row * lineHeight;
      AddQuad(geometry, Vector4(left, top - lineHeight, left + glyphWidth, top), Vector4(0.0f, 0.0f, 1.0f, 1.0f));
    }
    column += 1.0f;
  }
}

}  // namespace engine
