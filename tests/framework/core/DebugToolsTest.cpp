// [Fps] the reading and its label; [Screenshot] F9 to a file named by the real time; [GUIWindowBase] the
// toggle and its window; [DebugWindows] stepping through the categories and showing a category's lines.
#include "framework/core/DebugTools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "framework/core/DebugManager.h"
#include "support/PlayerFixture.h"

namespace {

using engine::GuiCallKind;
using engine::GuiRecorder;
using GameCommon::DebugTools::DebugManager;
using GameCommon::DebugTools::DebugTypeEnum;
using GameCommon::DebugTools::DebugWindows;

class DebugToolsTest : public test::PlayerFixture {
 protected:
  // The screen is only 16 by 8, yet the debug window's toggle sits at y 610. Controls are found
  // and pressed by their text, so being off the screen does not matter to these tests.
  nlohmann::json PlayerSettings() const override { return {{"screen", {{"width", 16}, {"height", 8}}}}; }
  void SetUp() override {
    PlayerFixture::SetUp();
    // This acts on the player the base SetUp has just started, so it must come second.
    player().SetGuiEnabled(true);
  }
};

TEST_F(DebugToolsTest, FpsReadsTheFrameRateAndColoursIt) {
  struct Case {
    float frame;
    float rate;
    engine::Color color;
  } cases[] = {
      {1.0f / 60.0f, 60.0f, engine::Color::green},
      {1.0f / 40.0f, 40.0f, engine::Color::yellow},
      {1.0f / 20.0f, 20.0f, engine::Color::red},
  };
  for (const Case& c : cases) {
    // A fresh player drops the readout of the previous case, so the first call of the last pass is
    // this case's label. The restart also loses the GUI setting, which is why it is switched on
    // again.
    RestartPlayer();
    player().SetGuiEnabled(true);
    auto* fps = engine::GameObject::Create("Fps")->AddComponent<Fps>();
    // Even at 20 frames a second, two frames last only 0.1 seconds, too short for a reading.
    player().RunFrames(2, c.frame);
    // Nothing before the first half second.
    EXPECT_EQ(GuiRecorder::Find(GuiCallKind::Label, "0.00") != nullptr, true) << c.rate;
    // The first reading also counts the frame the readout started in; the second is exact.
    player().RunFrames(static_cast<int>(1.1f / c.frame), c.frame);
    // About 1.1 seconds have now run, some 66, 44 or 22 frames, which is enough for two
    // half-second readings. The last one has to lie within 0.5 of the true rate.
    EXPECT_NEAR(fps->fps, c.rate, 0.5f);
    const engine::GuiCall& label = GuiRecorder::LastPass().at(0);
    EXPECT_EQ(label.text, fps->Text());
    EXPECT_EQ(label.color, c.color) << c.rate;
    EXPECT_EQ(label.fontSize, 40);
    EXPECT_EQ(label.rect, engine::Rect(50, 50, 100, 50));
  }
}

// The float 0.1f is not exactly a tenth, but the name uses the fewest digits that identify it:
// 0.1, with no padding zeros and no rounding tail.
TEST_F(DebugToolsTest, TheScreenshotNameIsTheShortestTextOfTheRealTime) {
  EXPECT_EQ(Screenshot::FileName(12.5f).filename(), "12.5_Screenshot.png");
  EXPECT_EQ(Screenshot::FileName(0.1f).filename(), "0.1_Screenshot.png");
  EXPECT_EQ(Screenshot::FileName(0.1f).parent_path(), engine::Application::persistentDataPath());
}

// Frames of 0.25 add up without rounding. The first two presses both fall in the frame that ends
// at 0.5 and give one file, the frame at 0.75 has no press, and the last press is taken at 1,
// written without decimals.
TEST_F(DebugToolsTest, F9WritesOneScreenshotPerFrameItWentDownIn) {
  engine::GameObject::Create("Shots")->AddComponent<Screenshot>();
  player().RunFrame(0.25f);
  engine::Input::PressKey(engine::KeyCode::F9);
  engine::Input::PressKey(engine::KeyCode::F9);
  player().RunFrame(0.25f);
  player().RunFrame(0.25f);
  engine::Input::PressKey(engine::KeyCode::F9);
  player().RunFrame(0.25f);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(engine::Application::persistentDataPath()))
    names.push_back(entry.path().filename().string());
  // A directory is listed in no fixed order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"0.5_Screenshot.png", "1_Screenshot.png"}));
}

// Draws a debug window every pass, as a scene's debug behaviour would.
class WindowHost final : public engine::Behaviour {
  ENGINE_COMPONENT(WindowHost)

 public:
  // The rectangle is the window's own area. The toggle that opens it is placed separately by the
  // window class.
  DebugWindows window{engine::Rect(0, 0, 300, 400)};

 protected:
  void OnGUI() override { window.DrawOnGUI(); }
};

class DebugWindowsTest : public DebugToolsTest {
 protected:
  // The title is set before the first frame because it is also the toggle's label. That frame
  // draws the closed state, so each test starts with a toggle on record.
  void SetUp() override {
    DebugToolsTest::SetUp();
    host = engine::GameObject::Create("Debug")->AddComponent<WindowHost>();
    host->window.m_title = "Log";
    player().RunFrame(0.02f);
  }
  // A press takes effect only when the next pass draws the control, so it needs a frame after it.
  // Calling this twice would toggle the window shut again.
  void Open() {
    GuiRecorder::Press("Log");
    player().RunFrame(0.02f);
  }
  WindowHost* host = nullptr;
};

TEST_F(DebugWindowsTest, TheToggleOpensWindowZero) {
  // Before the toggle is pressed the recorder holds no window, so the one found after Open must
  // come from that press.
  EXPECT_EQ(GuiRecorder::Find(GuiCallKind::Window, "Log"), nullptr);
  const engine::GuiCall* toggle = GuiRecorder::Find(GuiCallKind::Toggle, "Log");
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(toggle->rect, engine::Rect(10, 610, 100, 100));
  Open();
  EXPECT_TRUE(host->window.m_isShow);
  const engine::GuiCall* window = GuiRecorder::Find(GuiCallKind::Window, "Log");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowId, 0);
  EXPECT_EQ(window->rect, engine::Rect(0, 0, 300, 400));
  // The category name is drawn as a label, and a new window starts at ResourseLog.
  EXPECT_NE(GuiRecorder::Find(GuiCallKind::Label, "ResourseLog"), nullptr);
}

TEST_F(DebugWindowsTest, BackAndNextStopAtTheEndsOfTheCategories) {
  Open();
  // EditorLog is the first category and IOS the last, so stepping beyond either leaves the choice
  // where it was and does not wrap round.
  struct Case {
    DebugTypeEnum from;
    const char* button;
    DebugTypeEnum to;
  } cases[] = {
      {DebugTypeEnum::ResourseLog, "back", DebugTypeEnum::EditorLog},
      {DebugTypeEnum::EditorLog, "back", DebugTypeEnum::EditorLog},
      {DebugTypeEnum::SandCity, "next", DebugTypeEnum::IOS},
      {DebugTypeEnum::IOS, "next", DebugTypeEnum::IOS},
  };
  for (const Case& c : cases) {
    // The category is set directly, so each case starts from its own value whatever the previous
    // press did.
    host->window.m_e = c.from;
    GuiRecorder::Press(c.button);
    player().RunFrame(0.02f);
    EXPECT_EQ(host->window.m_e, c.to) << c.button << " from " << static_cast<int>(c.from);
  }
}

TEST_F(DebugWindowsTest, ACategoryShowsItsLinesOldestFirstAndOneWithoutLinesOnlyTheControls) {
  DebugManager::Instance().AddData(DebugTypeEnum::ResourseLog, "first");
  DebugManager::Instance().AddData(DebugTypeEnum::ResourseLog, "second");
  Open();
  std::vector<std::string> lines;
  // The category name is a label too, but it is drawn before the scroll view. Labels are therefore
  // collected only from the scroll view onwards, which leaves just the stored lines.
  bool inScroll = false;
  for (const engine::GuiCall& call : GuiRecorder::LastPass()) {
    if (call.kind == GuiCallKind::ScrollView) inScroll = true;
    if (inScroll && call.kind == GuiCallKind::Label) lines.push_back(call.text);
  }
  ASSERT_EQ(lines.size(), 2u);
  // Each line starts with the current date, so only its end is compared: two spaces and "first"
  // are 7 characters, two spaces and "second" are 8.
  EXPECT_EQ(lines[0].substr(lines[0].size() - 7), "  first");
  EXPECT_EQ(lines[1].substr(lines[1].size() - 8), "  second");

  // The new position reaches m_pos during the following pass, so a frame must run before it is
  // checked.
  GuiRecorder::SetScrollPosition(0, engine::Vector2(0, 30));
  player().RunFrame(0.02f);
  EXPECT_EQ(host->window.m_pos.y, 30.0f);

  // Nothing was logged under Task, so the scroll view must be gone while the name and the step
  // buttons stay. Otherwise the user could not move on from an empty category.
  host->window.m_e = DebugTypeEnum::Task;
  player().RunFrame(0.02f);
  EXPECT_EQ(GuiRecorder::Find(GuiCallKind::ScrollView, ""), nullptr);
  EXPECT_NE(GuiRecorder::Find(GuiCallKind::Label, "Task"), nullptr);
  EXPECT_NE(GuiRecorder::Find(GuiCallKind::Button, "next"), nullptr);
}

}  // namespace
