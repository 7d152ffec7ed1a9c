// [GUI] the record of a pass, presses and scroll positions posted for the next pass.
#include "engine/gui/GUI.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "support/PlayerFixture.h"

namespace {

using engine::GUI;
using engine::GuiCall;
using engine::GuiCallKind;
using engine::GUILayout;
using engine::GuiRecorder;
using engine::Rect;
using engine::Vector2;

// Draws a small panel each pass and keeps what its controls answered.
class Panel final : public engine::Behaviour {
  ENGINE_COMPONENT(Panel)

 public:
  // Carried from pass to pass: OnGUI hands the value in and stores the answer, so a press flips it
  // and it then stays.
  bool toggled = false;
  int okClicks = 0;
  int secondOkClicks = 0;
  Vector2 scroll;

 protected:
  void OnGUI() override {
    engine::GUIStyle style;
    style.fontSize = 40;
    style.textColor = engine::Color::red;
    GUI::Label(Rect(1, 2, 3, 4), "title", style);
    toggled = GUI::Toggle(Rect(10, 610, 100, 100), toggled, "show");
    GUI::Window(
        7, Rect(0, 0, 50, 50),
        [this](int) {
          // What lies between Begin and End is recorded one level deeper, so the calls have to
          // stay paired.
          GUILayout::BeginHorizontal();
          // Two buttons share one text on purpose, so that a press has to say which of them it
          // means.
          if (GUILayout::Button("ok")) ++okClicks;
          if (GUILayout::Button("ok")) ++secondOkClicks;
          GUILayout::EndHorizontal();
          // The position is fed back in on each pass; without that a scroll set from outside would
          // be lost in the next one.
          scroll = GUILayout::BeginScrollView(scroll);
          GUILayout::Label("line");
          GUILayout::EndScrollView();
        },
        "window");
  }
};

class GUITest : public test::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    // Without this the player records no GUI calls.
    player().SetGuiEnabled(true);
    panel = engine::GameObject::Create("Panel")->AddComponent<Panel>();
  }
  Panel* panel = nullptr;
};

TEST_F(GUITest, RecordsEachCallOfTheLastPassInOrder) {
  // Two frames but one list of calls: LastPass holds the latest pass, not the sum of both.
  player().RunFrames(2, 0.02f);
  const auto& calls = GuiRecorder::LastPass();
  struct Expected {
    GuiCallKind kind;
    const char* text;
    int windowId;
    int depth;
  };
  // A window id of -1 means outside any window. The window itself is at depth 0, its direct
  // content at 1 and the content of the row or scroll view at 2; the ScrollView is back at 1
  // because the row was closed before it.
  const Expected expected[] = {
      {GuiCallKind::Label, "title", -1, 0}, {GuiCallKind::Toggle, "show", -1, 0}, {GuiCallKind::Window, "window", 7, 0},
      {GuiCallKind::Horizontal, "", 7, 1},  {GuiCallKind::Button, "ok", 7, 2},    {GuiCallKind::Button, "ok", 7, 2},
      {GuiCallKind::ScrollView, "", 7, 1},  {GuiCallKind::Label, "line", 7, 2},
  };
  // Stops the test on a mismatch, because the loop below indexes expected by the size of calls.
  ASSERT_EQ(calls.size(), std::size(expected));
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].kind, expected[i].kind) << i;
    EXPECT_EQ(calls[i].text, expected[i].text) << i;
    EXPECT_EQ(calls[i].windowId, expected[i].windowId) << i;
    EXPECT_EQ(calls[i].depth, expected[i].depth) << i;
  }
  EXPECT_EQ(calls[0].fontSize, 40);
  EXPECT_EQ(calls[0].color, engine::Color::red);
  EXPECT_EQ(calls[0].rect, Rect(1, 2, 3, 4));
}

TEST_F(GUITest, APressAnswersInTheNextPassOnly) {
  player().RunFrame(0.02f);
  // The index counts controls of the same text from 0, so 1 is the second "ok" button.
  GuiRecorder::Press("ok", 1);
  GuiRecorder::Press("show");
  player().RunFrame(0.02f);
  EXPECT_EQ(panel->okClicks, 0);
  EXPECT_EQ(panel->secondOkClicks, 1);
  EXPECT_TRUE(panel->toggled);
  EXPECT_TRUE(GuiRecorder::Find(GuiCallKind::Button, "ok", 1)->value);
  // The press is used up by the one pass: the count stays at 1 over three more frames, and the
  // toggle holds its value.
  player().RunFrames(3, 0.02f);
  EXPECT_EQ(panel->secondOkClicks, 1);
  EXPECT_TRUE(panel->toggled);
  // Pressing a toggle that is on turns it off.
  GuiRecorder::Press("show");
  player().RunFrame(0.02f);
  EXPECT_FALSE(panel->toggled);
}

TEST_F(GUITest, AScrollPositionIsSetForTheNextPass) {
  player().RunFrame(0.02f);
  // The 0 picks the first scroll view of the pass; Panel draws just one.
  GuiRecorder::SetScrollPosition(0, Vector2(0, 12));
  player().RunFrame(0.02f);
  EXPECT_EQ(panel->scroll.y, 12.0f);
  EXPECT_EQ(GuiRecorder::Find(GuiCallKind::ScrollView, "")->scroll.y, 12.0f);
}

TEST_F(GUITest, NothingIsRecordedWithTheGuiPassOff) {
  player().SetGuiEnabled(false);
  player().RunFrames(2, 0.02f);
  EXPECT_TRUE(GuiRecorder::LastPass().empty());
  // With nothing drawing or pressing it, a button answers false.
  EXPECT_FALSE(GUI::Button(Rect(), "ok"));
}

}  // namespace
