/*
 * Draws the frame-rate label and the toggled log window, and saves a screenshot on F9. Fps
 * measures in Update and only reads the result in OnGUI, so repeated GUI passes do not disturb the
 * count. For the log window, DrawOnGUI leads through Draw to the overridden DrawWindow, which lets
 * DrawControl settle the category before reading that category's lines.
 */
#include "framework/core/DebugTools.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/render/ScreenCapture.h"
#include "framework/core/DebugManager.h"
#include "framework/core/ParticleExporterPro.h"
#include "framework/core/UnitBase.h"

// ---- Fps ----

std::string Fps::Text() const {
  char text[64];
  std::snprintf(text, sizeof(text), "%.2f", static_cast<double>(fps));
  return text;
}

// Compares the unrounded rate, so 49.996 reads "50.00" in the label yet is yellow.
engine::Color Fps::TextColor() const {
  if (fps >= 50.0f) return engine::Color::green;
  if (fps >= 30.0f) return engine::Color::yellow;
  return engine::Color::red;
}

void Fps::Start() {
  lastInterval = engine::Time::realtimeSinceStartupAsDouble();
  frames = 0;
}

void Fps::Update() {
  ++frames;
  const double now = engine::Time::realtimeSinceStartupAsDouble();
  // Divides by the time really elapsed, not by updateInterval: 33 frames in 0.6 s give 55. The
  // strict comparison keeps the divisor above zero even with an interval of 0.
  if (now > lastInterval + updateInterval) {
    fps = static_cast<float>(frames / (now - lastInterval));
    frames = 0;
    lastInterval = now;
  }
}

void Fps::OnGUI() {
  engine::GUIStyle style;
  style.fontSize = 40;
  style.textColor = TextColor();
  engine::GUI::Label(engine::Rect(50.0f, 50.0f, 100.0f, 50.0f), Text(), style);
}

// ---- Screenshot ----

std::filesystem::path Screenshot::FileName(float realtimeSinceStartup) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof(text), realtimeSinceStartup);
  // to_chars writes no terminating zero, so its end pointer bounds the text; on an error the
  // seconds are left empty.
  const std::string seconds(text, result.ec == std::errc() ? result.ptr : text);
  return engine::Application::persistentDataPath() / (seconds + "_Screenshot.png");
}

void Screenshot::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::F9))
    engine::ScreenCapture::CaptureScreenshot(FileName(engine::Time::realtimeSinceStartup()));
}

// ---- Windows ----

namespace GameCommon {

void GUIWindowBase::DrawOnGUI() {
  m_isShow = engine::GUI::Toggle(engine::Rect(10.0f, 610.0f, 100.0f, 100.0f), m_isShow, m_title);
  if (m_isShow)
    engine::GUI::Window(
        0, m_rect, [this](int id) { Draw(id); }, m_title);
}

void GUIWindowBase::Draw(int id) { DrawWindow(); }

namespace DebugTools {

namespace {

// The buttons clamp to these bounds, leaving out Start and End: "back" at 1 stays at 1, "next" at
// 16 stays at 16.
constexpr int kFirstShown = static_cast<int>(DebugTypeEnum::EditorLog);
constexpr int kLastShown = static_cast<int>(DebugTypeEnum::IOS);

}  // namespace

void DebugWindows::DrawControl() {
  engine::GUILayout::BeginHorizontal();
  if (engine::GUILayout::Button("back"))
    m_e = static_cast<DebugTypeEnum>(std::max(static_cast<int>(m_e) - 1, kFirstShown));
  engine::GUILayout::Label(DebugTypeName(m_e));
  if (engine::GUILayout::Button("next"))
    m_e = static_cast<DebugTypeEnum>(std::min(static_cast<int>(m_e) + 1, kLastShown));
  engine::GUILayout::EndHorizontal();
}

void DebugWindows::DrawWindow() {
  DrawControl();
  DebugData* data = DebugManager::Instance().GetData(m_e);
  // Leaving before BeginScrollView keeps the begin and end calls paired; only the control row is
  // drawn.
  if (!data) return;
  // A copy: workers append to the store while the window draws.
  const std::vector<DebugNodeData> lines = data->Snapshot();
  // The returned position must be kept, or scrolling would be lost on the next pass.
  m_pos = engine::GUILayout::BeginScrollView(m_pos);
  for (const DebugNodeData& line : lines) engine::GUILayout::Label(line.ToString());
  engine::GUILayout::EndScrollView();
}

}  // namespace DebugTools
}  // namespace GameCommon

// ---- Registration ----

void RegisterDebugToolComponents() {
  using GameCommon::GameUnitCreater;
  GameUnitCreater::RegisterGameType<Fps>()
      .Field("updateInterval", &Fps::updateInterval)
      .Field("lastInterval", &Fps::lastInterval)
      .Field("frames", &Fps::frames)
      .Field("fps", &Fps::fps);
  GameUnitCreater::RegisterGameType<Screenshot>();
  GameUnitCreater::RegisterGameType<DebugScript>();
  RegisterParticleExporterPro();
}
