// [Input] touches as the frame sees them: fingers pressed, moved and lifted between frames.
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "support/PlayerFixture.h"

namespace {

using engine::Input;
using engine::TouchPhase;
using engine::Vector2;

// "<finger>:<phase>@x,y+dx,dy" for every touch of the frame.
std::string Describe(const std::vector<engine::Touch>& touches) {
  std::string text;
  for (const engine::Touch& touch : touches) {
    if (!text.empty()) text += " ";
    // Stays if the phase has no entry among the names.
    const char* phase = "?";
    for (const auto& [name, value] : engine::TouchPhaseNames())
      if (value == touch.phase) phase = name.data();
    char buffer[96];
    // %g drops trailing zeros, so 10.0 is written as 10, which the expected texts rely on.
    std::snprintf(buffer, sizeof buffer, "%d:%s@%g,%g+%g,%g", touch.fingerId, phase, touch.position.x, touch.position.y,
                  touch.deltaPosition.x, touch.deltaPosition.y);
    text += buffer;
  }
  return text;
}

// What Update saw, so that the test knows the whole frame read the touches it took in at its start.
class TouchReader final : public engine::Behaviour {
  ENGINE_COMPONENT(TouchReader)

 public:
  std::string seen;

 protected:
  void Update() override { seen = Describe(Input::touches()); }
};

class InputTest : public test::PlayerFixture {};

TEST_F(InputTest, EachFrameTakesInWhatTheFingersDidSinceTheLastOne) {
  auto* reader = engine::GameObject::Create("Reader")->AddComponent<TouchReader>();
  struct Step {
    const char* what;
    std::function<void()> device;
    const char* expected;
  };
  // The steps build on one another: a finger stays down into later steps until it is lifted or
  // cancelled, so they cannot be reordered or run singly.
  const Step steps[] = {
      {"nothing touches", [] {}, ""},
      {"two fingers go down",
       [] {
         Input::PressFinger(3, Vector2(10, 20));
         Input::PressFinger(7, Vector2(100, 200));
       },
       "3:Began@10,20+0,0 7:Began@100,200+0,0"},
      {"one moves twice, the other rests",
       [] {
         // Both moves arrive before the next frame and merge into one. The change is counted from
         // the position last shown: (110, 190) - (100, 200) = (10, -10).
         Input::MoveFinger(7, Vector2(105, 200));
         Input::MoveFinger(7, Vector2(110, 190));
       },
       "3:Stationary@10,20+0,0 7:Moved@110,190+10,-10"},
      {"a move back to where it was shown is no move",
       [] {
         // The frame compares with the position last shown, not with the last move, so this finger
         // reads as Stationary.
         Input::MoveFinger(3, Vector2(11, 20));
         Input::MoveFinger(3, Vector2(10, 20));
       },
       "3:Stationary@10,20+0,0 7:Stationary@110,190+0,0"},
      {"the first finger lifts where it moved to",
       [] {
         // The move and the lift fall in one frame. Ended wins over Moved, but the position and
         // the change of (2, 4) are still reported.
         Input::MoveFinger(3, Vector2(12, 24));
         Input::ReleaseFinger(3);
       },
       "3:Ended@12,24+2,4 7:Stationary@110,190+0,0"},
      {"a tap between two frames still begins, and the cancelled finger ends",
       [] {
         // The tap is spread over two frames, Began now and Ended in the next, so that a reader
         // sees both. Finger 3 is a new touch here and is listed after 7.
         Input::PressFinger(3, Vector2(50, 50));
         Input::ReleaseFinger(3);
         Input::CancelFinger(7);
       },
       "7:Canceled@110,190+0,0 3:Began@50,50+0,0"},
      {"then the tap ends", [] {}, "3:Ended@50,50+0,0"},
      {"and nothing is left", [] {}, ""},
  };
  for (const Step& step : steps) {
    // The device acts before the frame, which takes in the changes at its start.
    step.device();
    player().RunFrame(0.02f);
    EXPECT_EQ(Describe(Input::touches()), step.expected) << step.what;
    // Compares what Update read during the frame with what is readable after it.
    EXPECT_EQ(reader->seen, step.expected) << step.what;
    EXPECT_EQ(Input::touchCount(), static_cast<int>(Input::touches().size())) << step.what;
  }
}

TEST_F(InputTest, FingersTheDeviceDoesNotHaveAreErrorsThatChangeNothing) {
  Input::PressFinger(1, Vector2(5, 5));
  // Refused, so the finger stays at (5, 5), as the frame below shows.
  Input::PressFinger(1, Vector2(6, 6));
  Input::MoveFinger(2, Vector2(1, 1));
  Input::ReleaseFinger(2);
  // Lifted before any frame has run, so the cancel after it finds no finger down. The touch still
  // begins in the next frame.
  Input::ReleaseFinger(1);
  Input::CancelFinger(1);
  EXPECT_EQ(ErrorCount("Input.PressFinger(1): that finger is down already"), 1u);
  EXPECT_EQ(ErrorCount("Input.MoveFinger(2): that finger is not down"), 1u);
  EXPECT_EQ(ErrorCount("Input.ReleaseFinger(2): that finger is not down"), 1u);
  EXPECT_EQ(ErrorCount("Input.CancelFinger(1): that finger is not down"), 1u);
  player().RunFrame(0.02f);
  EXPECT_EQ(Describe(Input::touches()), "1:Began@5,5+0,0");
  // The argument is a position in the list, not a finger id: finger 1 is at index 0, and index 1
  // is past the end.
  EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
  EXPECT_THROW(Input::GetTouch(-1), std::out_of_range);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

TEST_F(InputTest, TheTouchesEndWithThePlayer) {
  Input::PressFinger(4, Vector2(1, 2));
  player().RunFrame(0.02f);
  ASSERT_EQ(Input::touchCount(), 1);
  // The finger is still down at the restart. It disappears at once, and the new player's first
  // frame shows no late Ended for it.
  RestartPlayer();
  EXPECT_EQ(Input::touchCount(), 0);
  player().RunFrame(0.02f);
  EXPECT_EQ(Input::touchCount(), 0);
  // The finger's id is free again.
  Input::PressFinger(4, Vector2(3, 3));
  EXPECT_EQ(ErrorCount("down already"), 0u);
}

}  // namespace
