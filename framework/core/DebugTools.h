// Small development aids drawn with the immediate-mode GUI or acting on key presses: a frame-rate
// readout (Fps), a screenshot key (Screenshot), an empty marker behaviour (DebugScript), the base of
// toggled debug windows (GameCommon::GUIWindowBase) and the window that shows the log store
// (GameCommon::DebugTools::DebugWindows). Main thread only.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "framework/core/DebugTypeEnum.h"

// Counts frames over `updateInterval` seconds of real time and shows the rate in a GUI label.
class Fps : public engine::Behaviour {
  ENGINE_COMPONENT(Fps)

 public:
  float updateInterval = 0.5f;
  double lastInterval = 0.0;
  int frames = 0;
  float fps = 0.0f;

  // What the label shows ("60.00") and in which colour: green from 50, yellow from 30, red below.
  std::string Text() const;
  engine::Color TextColor() const;

 protected:
  void Start() override;
  void Update() override;
  void OnGUI() override;
};

// Writes a screenshot when F9 goes down.
class Screenshot : public engine::Behaviour {
  ENGINE_COMPONENT(Screenshot)

 public:
  // "<seconds>_Screenshot.png" under the persistent data folder, the seconds being the real time since
  // start as the shortest text that reads back as the same float ("12.5").
  static std::filesystem::path FileName(float realtimeSinceStartup);

 protected:
  void Update() override;
};

// A marker: scenes put it on objects that exist only for debugging.
class DebugScript : public engine::Behaviour {
  ENGINE_COMPONENT(DebugScript)
};

namespace GameCommon {

// A window that a toggle at the bottom left of the screen shows and hides.
class GUIWindowBase {
 public:
  GUIWindowBase() = default;
  explicit GUIWindowBase(engine::Rect rect) : m_rect(rect) {}
  virtual ~GUIWindowBase() = default;

  // From an OnGUI: the toggle and, while it is on, the window (id 0) whose content DrawWindow draws.
  void DrawOnGUI();
  // The window's function.
  void Draw(int id);
  virtual void DrawWindow() {}

  engine::Rect m_rect;
  int m_id = 0;
  bool m_isShow = false;
  bool m_isStatic = false;
  std::string m_title;
};

namespace DebugTools {

// The log store of one category at a time, with "back" and "next" to step through the categories.
class DebugWindows : public GUIWindowBase {
 public:
  explicit DebugWindows(engine::Rect rect) : GUIWindowBase(rect) {}

  void DrawWindow() override;
  void DrawControl();

  engine::Vector2 m_pos;
  DebugTypeEnum m_e = DebugTypeEnum::ResourseLog;
};

}  // namespace DebugTools
}  // namespace GameCommon

// Registers Fps, Screenshot, DebugScript and ParticleExporterPro with their authored fields.
void RegisterDebugToolComponents();
