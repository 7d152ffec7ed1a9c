// The immediate-mode GUI: called from OnGUI, once per GUI pass. Headless it draws nothing; each pass
// records its calls in order (kind, rect, text, colour, font size, value, window id, nesting), and the
// device side (a test, the client's driver) reads the last finished pass and presses controls by their
// text for the next one: a pressed button answers true once, a pressed toggle answers its flipped value,
// and a scroll view can be given a new position. A call outside a GUI pass records nothing and answers
// as if untouched.
//
// Controls at a rect keep that rect in the record; layout controls (GUILayout) record an empty rect,
// as nothing here lays them out. Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace engine {

struct GUIStyle {
  // 0: the skin's default size.
  int fontSize = 0;
  Color textColor = Color::white;
};

class GUI {
 public:
  // Tints what the following controls show; the record keeps a label's colour as its style's text
  // colour times this.
  static Color color();
  static void SetColor(Color color);

  static void Label(Rect rect, std::string_view text);
  static void Label(Rect rect, std::string_view text, const GUIStyle& style);
  // True in the pass after the button was pressed.
  static bool Button(Rect rect, std::string_view text);
  // The value to keep: `value`, or its opposite in the pass after the toggle was pressed.
  static bool Toggle(Rect rect, bool value, std::string_view text);
  // Records the window, then runs `content(id)` inside it; returns the rect.
  static Rect Window(int id, Rect rect, const std::function<void(int)>& content, std::string_view title);
};

class GUILayout {
 public:
  static void Label(std::string_view text);
  static void Label(std::string_view text, const GUIStyle& style);
  static bool Button(std::string_view text);
  static void BeginHorizontal();
  static void EndHorizontal();
  // The position to keep: `position`, or the one the device side set for this scroll view.
  static Vector2 BeginScrollView(Vector2 position);
  static void EndScrollView();
};

enum class GuiCallKind { Label, Button, Toggle, Window, Horizontal, ScrollView };

struct GuiCall {
  GuiCallKind kind = GuiCallKind::Label;
  Rect rect;
  std::string text;
  Color color = Color::white;
  int fontSize = 0;
  // A toggle's value as answered, a button's answer.
  bool value = false;
  // The window the call was made in (-1 outside any window); a window's own id for a Window.
  int windowId = -1;
  // Open windows, rows and scroll views around the call.
  int depth = 0;
  // A scroll view's position as answered.
  Vector2 scroll;
};

// The device side of the GUI.
class GuiRecorder {
 public:
  // The calls of the last finished GUI pass.
  static const std::vector<GuiCall>& LastPass();
  // The first call of the last pass of that kind with that text, null when none.
  static const GuiCall* Find(GuiCallKind kind, std::string_view text, std::size_t index = 0);
  // Presses the `index`-th button or toggle (in pass order) showing `text` for the next pass.
  static void Press(std::string_view text, std::size_t index = 0);
  // Sets the `index`-th scroll view's position for the next pass.
  static void SetScrollPosition(std::size_t index, Vector2 position);
};

}  // namespace engine
