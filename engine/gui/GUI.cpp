#include "engine/gui/GUI.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/core/Player.h"

namespace engine {
namespace {

struct PendingPress {
  std::string text;
  std::size_t index = 0;
};

struct GuiState {
  bool hooked = false;
  bool inPass = false;
  Color color = Color::white;
  std::vector<GuiCall> current;
  std::vector<GuiCall> last;
  int depth = 0;
  std::vector<int> windows;
  // Buttons and toggles seen this pass, by text, and scroll views seen: what presses are matched to.
  std::map<std::string, std::size_t, std::less<>> seen;
  std::size_t scrollViews = 0;
  // Posted for the next pass; a press meets its control there or is dropped with the pass.
  std::vector<PendingPress> presses;
  std::vector<PendingPress> armed;
  std::map<std::size_t, Vector2> scrolls;
  std::map<std::size_t, Vector2> armedScrolls;
};

GuiState& State() {
  static GuiState state;
  return state;
}

const char kHookKey = 0;

void BeginPass() {
  GuiState& state = State();
  const Player* player = Player::Current();
  if (!player || !player->IsGuiEnabled()) return;
  // A pass the first GUI call of the run opened already keeps the presses it armed.
  const bool rearm = !state.inPass;
  state.inPass = true;
  state.current.clear();
  state.depth = 0;
  state.windows.clear();
  state.seen.clear();
  state.scrollViews = 0;
  if (!rearm) return;
  state.armed = std::move(state.presses);
  state.presses.clear();
  state.armedScrolls = std::move(state.scrolls);
  state.scrolls.clear();
}

void EndPass() {
  GuiState& state = State();
  if (!state.inPass) return;
  state.inPass = false;
  state.last = std::move(state.current);
  state.current.clear();
  state.armed.clear();
  state.armedScrolls.clear();
}

void Forget() {
  GuiState& state = State();
  state = GuiState{};
  // The hooks stay installed for the process.
  state.hooked = true;
}

// True when this call installed the hooks.
bool Hook() {
  GuiState& state = State();
  if (state.hooked) return false;
  state.hooked = true;
  Player::AddGuiPassHook(&kHookKey, &BeginPass, &EndPass);
  Player::AddShutdownHook(&kHookKey, &Forget);
  return true;
}

// Whether calls are recorded now. The hooks are installed by the first call of the run, so the pass
// that makes it opens its record here.
bool Recording() {
  const bool first = Hook();
  GuiState& state = State();
  if (first && !state.inPass) {
    const Player* player = Player::Current();
    if (player && player->IsInFrame() && player->IsGuiEnabled()) BeginPass();
  }
  return state.inPass;
}

GuiCall& Record(GuiCallKind kind, Rect rect, std::string_view text) {
  GuiState& state = State();
  GuiCall call;
  call.kind = kind;
  call.rect = rect;
  call.text = std::string(text);
  call.color = state.color;
  call.windowId = state.windows.empty() ? -1 : state.windows.back();
  call.depth = state.depth;
  state.current.push_back(std::move(call));
  return state.current.back();
}

// Whether the control just recorded with `text` was pressed for this pass.
bool Pressed(std::string_view text) {
  GuiState& state = State();
  auto it = state.seen.find(text);
  if (it == state.seen.end()) it = state.seen.emplace(std::string(text), 0).first;
  const std::size_t index = it->second++;
  const auto press = std::find_if(state.armed.begin(), state.armed.end(), [&](const PendingPress& pending) {
    return pending.text == text && pending.index == index;
  });
  if (press == state.armed.end()) return false;
  state.armed.erase(press);
  return true;
}

Color Tinted(Color color) {
  const Color tint = State().color;
  return Color(color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a);
}

void RecordLabel(Rect rect, std::string_view text, const GUIStyle& style) {
  if (!Recording()) return;
  GuiCall& call = Record(GuiCallKind::Label, rect, text);
  call.color = Tinted(style.textColor);
  call.fontSize = style.fontSize;
}

bool RecordButton(Rect rect, std::string_view text) {
  if (!Recording()) return false;
  const bool pressed = Pressed(text);
  Record(GuiCallKind::Button, rect, text).value = pressed;
  return pressed;
}

void Open(GuiCallKind kind) {
  if (!Recording()) return;
  Record(kind, Rect(), "");
  ++State().depth;
}

void Close() {
  if (!Recording()) return;
  GuiState& state = State();
  if (state.depth > 0) --state.depth;
}

}  // namespace

Color GUI::color() { return State().color; }

void GUI::SetColor(Color color) { State().color = color; }

void GUI::Label(Rect rect, std::string_view text) { RecordLabel(rect, text, GUIStyle{}); }

void GUI::Label(Rect rect, std::string_view text, const GUIStyle& style) { RecordLabel(rect, text, style); }

bool GUI::Button(Rect rect, std::string_view text) { return RecordButton(rect, text); }

bool GUI::Toggle(Rect rect, bool value, std::string_view text) {
  if (!Recording()) return value;
  const bool answer = Pressed(text) ? !value : value;
  Record(GuiCallKind::Toggle, rect, text).value = answer;
  return answer;
}

Rect GUI::Window(int id, Rect rect, const std::function<void(int)>& content, std::string_view title) {
  if (!Recording()) return rect;
  GuiState& state = State();
  Record(GuiCallKind::Window, rect, title).windowId = id;
  const int depth = state.depth;
  ++state.depth;
  state.windows.push_back(id);
  if (content) content(id);
  // Rows or scroll views the content left open close with the window.
  State().windows.pop_back();
  State().depth = depth;
  return rect;
}

void GUILayout::Label(std::string_view text) { RecordLabel(Rect(), text, GUIStyle{}); }

void GUILayout::Label(std::string_view text, const GUIStyle& style) { RecordLabel(Rect(), text, style); }

bool GUILayout::Button(std::string_view text) { return RecordButton(Rect(), text); }

void GUILayout::BeginHorizontal() { Open(GuiCallKind::Horizontal); }

void GUILayout::EndHorizontal() { Close(); }

Vector2 GUILayout::BeginScrollView(Vector2 position) {
  if (!Recording()) return position;
  GuiState& state = State();
  const std::size_t index = state.scrollViews++;
  if (auto it = state.armedScrolls.find(index); it != state.armedScrolls.end()) {
    position = it->second;
    state.armedScrolls.erase(it);
  }
  Record(GuiCallKind::ScrollView, Rect(), "").scroll = position;
  ++state.depth;
  return position;
}

void GUILayout::EndScrollView() { Close(); }

const std::vector<GuiCall>& GuiRecorder::LastPass() { return State().last; }

const GuiCall* GuiRecorder::Find(GuiCallKind kind, std::string_view text, std::size_t index) {
  for (const GuiCall& call : State().last)
    if (call.kind == kind && call.text == text && index-- == 0) return &call;
  return nullptr;
}

void GuiRecorder::Press(std::string_view text, std::size_t index) {
  Hook();
  State().presses.push_back(PendingPress{std::string(text), index});
}

void GuiRecorder::SetScrollPosition(std::size_t index, Vector2 position) {
  Hook();
  State().scrolls[index] = position;
}

}  // namespace engine
