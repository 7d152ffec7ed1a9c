// The toolkit's list pieces: relative scroll moves and the clip-move handler, the pressed object, the
// table, the slider, trigger sounds and the position and scale tweens.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "WidgetTestSupport.h"
#include "engine/audio/AudioOneShot.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/WidgetCamera.h"
#include "engine/widgets/WidgetControls.h"
#include "engine/widgets/WidgetEventListener.h"
#include "engine/widgets/WidgetScrollView.h"
#include "engine/widgets/WidgetTweener.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

class WidgetControlsTest : public widgets_test::WidgetFixture {};

// The panel holds a single clip-move handler, so the second SetOnClipMove replaces the first and 1
// never appears in the list.
TEST_F(WidgetControlsTest, RelativeMovesShiftObjectAndClipAndRaiseTheOneHandler) {
  engine::TweenManager::Init();
  engine::WidgetPanel* panel = MakePanel("list", 0);
  auto* view = panel->gameObject()->AddComponent<engine::WidgetScrollView>();
  std::vector<int> raised;
  panel->SetOnClipMove([&raised](engine::WidgetPanel*) { raised.push_back(1); });
  panel->SetOnClipMove([&raised, panel](engine::WidgetPanel* p) {
    raised.push_back(p == panel ? 2 : 0);
    // The handler clears the slot it is being called from, so the panel must keep the running
    // function alive until it returns. The second move then finds no handler, which leaves one
    // entry for two moves.
    p->SetOnClipMove(nullptr);  // replacing itself while it runs
  });
  view->MoveRelative(Vector3(0, 30, 0));
  view->MoveRelative(Vector3(0, 30, 0));
  EXPECT_EQ(raised, (std::vector<int>{2}));
  EXPECT_EQ(panel->transform()->localPosition(), Vector3(0, 60, 0));
  // The clip offset mirrors the object's movement: twice 30 up for the object, twice 30 down for
  // the clip.
  EXPECT_EQ(panel->clipOffset(), Vector2(0, -60));

  view->SetDragAmount(0.0f, 1.0f, false, true);
  EXPECT_EQ(engine::TweenManager::ActiveCount(view), 2);
  // Stops both tweens of the move, the one for the clip offset and the one for the object.
  view->DisableSpring();
  EXPECT_EQ(engine::TweenManager::ActiveCount(view), 0);
  view->InvalidateBounds();
  EXPECT_TRUE(view->boundsInvalidated());
  // The bounds are cached. Reading them recalculates and clears the flag, so the call matters
  // although its result is dropped.
  view->bounds();
  EXPECT_FALSE(view->boundsInvalidated());
}

// The pressed object has to be read inside the press handler, since it is already null again when
// Click returns.
TEST_F(WidgetControlsTest, AClickIsPressedOnlyWhileThePressLasts) {
  GameObject::Create("UI Camera")->AddComponent<engine::WidgetCamera>();
  GameObject* button = GameObject::Create("Button");
  GameObject* seen = nullptr;
  engine::WidgetEventListener::Get(button)->onPress.Add([&seen](GameObject*, bool pressed) {
    if (pressed) seen = engine::WidgetCamera::pressedObject();
  });
  ASSERT_TRUE(engine::WidgetCamera::Click(button));
  EXPECT_EQ(seen, button);
  EXPECT_EQ(engine::WidgetCamera::pressedObject(), nullptr);
}

// The positions imply cells 100 wide and 40 high. With 2 columns the third active child wraps to
// the second row at y = -40; with 0 there is no wrapping, so it stands at x = 200; with 1 each
// child has its own row, so it stands at y = -80.
TEST_F(WidgetControlsTest, TheTableLaysActiveChildrenIntoRows) {
  struct Case {
    int columns;
    Vector3 third;  // of the third active child
  };
  for (const Case& c : std::vector<Case>{{2, {0, -40, 0}}, {0, {200, 0, 0}}, {1, {0, -80, 0}}}) {
    SCOPED_TRACE(c.columns);
    GameObject* grid = GameObject::Create("Grid");
    auto* table = grid->AddComponent<engine::WidgetTable>();
    table->columns = c.columns;
    std::vector<GameObject*> children;
    for (int i = 0; i < 4; ++i) children.push_back(GameObject::Create("c", grid->transform()));
    // Leaves children 0, 2 and 3 active, which makes children[3] the third. An inactive child must
    // not take up a cell.
    children[1]->SetActive(false);
    table->Reposition();
    EXPECT_EQ(children[3]->transform()->localPosition(), c.third);
  }
}

// The slider starts at 1, so 1.5 is clamped to the value it already has and nothing is raised. The
// comparison therefore happens after clamping.
TEST_F(WidgetControlsTest, TheSliderClampsAndNotifiesChangesOnly) {
  auto* slider = GameObject::Create("Slider")->AddComponent<engine::WidgetSlider>();
  int changes = 0;
  slider->onChange.Add([&changes] { ++changes; });
  slider->SetValue(1.5f);
  EXPECT_EQ(changes, 0);
  slider->SetValue(-1.0f);
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
  EXPECT_EQ(changes, 1);
}

TEST_F(WidgetControlsTest, TriggerSoundsPlayOnceWithTheirVolumeAndPitch) {
  // The log of played sounds is static, so entries from earlier tests would otherwise be counted
  // here.
  engine::AudioOneShot::Clear();
  // Inactive at first, because the trigger must be set before the object is enabled.
  GameObject* object = GameObject::Create("Sound", nullptr, false);
  auto* sound = object->AddComponent<engine::WidgetPlaySound>();
  sound->audioClip = std::make_shared<engine::AudioClip>("tick", 1, 8000, 800);
  sound->trigger = engine::WidgetPlaySound::Trigger::OnEnable;
  sound->volume = 2.0f;
  sound->pitch = 1.5f;
  object->SetActive(true);
  object->SetActive(false);
  ASSERT_EQ(engine::AudioOneShot::played().size(), 1u);
  // The volume is clamped to 1, while the pitch is passed on as it is.
  EXPECT_FLOAT_EQ(engine::AudioOneShot::played()[0].volume, 1.0f);
  EXPECT_FLOAT_EQ(engine::AudioOneShot::played()[0].pitch, 1.5f);
  // The log is bounded: however many sounds play, it keeps no more than kKept entries.
  for (size_t i = 0; i < engine::AudioOneShot::kKept + 5; ++i) sound->Play();
  EXPECT_EQ(engine::AudioOneShot::played().size(), engine::AudioOneShot::kKept);
}

// Both tweens last one second. The move waits 0.5 seconds first, so after 0.6 seconds it is at
// 0.1, while the scale has no delay and is at 1 + 2 * 0.6 = 2.2.
TEST_F(WidgetControlsTest, TweensWaitTheirDelayMoveAndRestartFromTheBeginning) {
  GameObject* object = GameObject::Create("Moved", nullptr, false);
  auto* move = object->AddComponent<engine::WidgetTweenPosition>();
  move->to = Vector3(10, 0, 0);
  move->delay = 0.5f;
  auto* grow = object->AddComponent<engine::WidgetTweenScale>();
  grow->from = Vector3(1, 1, 1);
  grow->to = Vector3(3, 3, 3);
  object->SetActive(true);
  player().RunFrames(6, 0.1f);
  EXPECT_NEAR(move->tweenFactor(), 0.1f, 1e-4);
  EXPECT_NEAR(object->transform()->localScale().x, 2.2f, 1e-4);
  player().RunFrames(20, 0.1f);
  EXPECT_FALSE(move->isPlaying());
  EXPECT_EQ(object->transform()->localPosition(), Vector3(10, 0, 0));
  // Puts the object back at the start position at once, without waiting for a frame, and does not
  // start the tween.
  move->ResetToBeginning();
  EXPECT_EQ(object->transform()->localPosition(), Vector3::zero);
  player().RunFrames(3, 0.1f);
  EXPECT_EQ(object->transform()->localPosition(), Vector3::zero);  // reset, not playing
  move->PlayForward();
  player().RunFrames(6, 0.1f);
  // The delay applies again after a reset. The three idle frames before PlayForward did not count
  // towards it, or the factor would be higher.
  EXPECT_NEAR(move->tweenFactor(), 0.1f, 1e-4);
}

}  // namespace
