// Animation events: which events one pass of a state fires, and how a sent event reaches the
// receivers its object's components registered.
#include <string>
#include <vector>

#include "ContentTestSupport.h"
#include "engine/content/AnimationEvent.h"

namespace content_test {
namespace {

using engine::AnimationEvent;

// Tests animation events in two halves: which events a stretch of playback time crosses, and who
// hears an event once it is sent. The first half needs no scene; it collects the function names
// that ForEachPassedAnimationEvent reports, in the order it reports them. The second half
// registers receivers for two component types, sends events to a GameObject and reads what its
// components wrote down. The last test joins both through FireAnimationEvents.
std::vector<std::string> Passed(const std::vector<AnimationEvent>& events, float length, bool loop, float from,
                                float to) {
  std::vector<std::string> names;
  engine::ForEachPassedAnimationEvent(events, length, loop, from, to,
                                      [&](const AnimationEvent& event) { names.push_back(event.functionName); });
  return names;
}

TEST(AnimationEventPassTest, EachPassFiresWhatItCrossesOnce) {
  const std::vector<AnimationEvent> events = {
      {"start", "", 0, 0, 0.0f}, {"hit", "", 0, 0, 0.4f}, {"end", "", 0, 0, 1.0f}};
  struct Case {
    const char* what;
    bool loop;
    float from, to;
    std::vector<std::string> fired;
  };
  // A pass takes in its start but not its end: 0.1 to 0.4 leaves "hit" to the pass that begins at
  // 0.4. The end of a held clip is the exception, since no later pass would pick that event up. In
  // a loop, times keep growing across laps, so 2.3 to 2.5 crosses "hit" at 2.4. A pass longer than
  // a lap reports each event once in list order: 0.5 to 2.7 gives "start" first, although "end" is
  // crossed earlier.
  const Case cases[] = {
      {"the first pass fires an event at 0", false, 0.0f, 0.1f, {"start"}},
      {"a pass ending on an event leaves it to the next", false, 0.1f, 0.4f, {}},
      {"the next pass takes it", false, 0.4f, 0.5f, {"hit"}},
      {"reaching the end of a held clip fires the end event", false, 0.5f, 1.0f, {"end"}},
      {"a held clip past its end fires nothing more", false, 1.0f, 3.0f, {}},
      {"a pass that does not move fires nothing", false, 0.4f, 0.4f, {}},
      {"a backwards pass fires nothing", false, 0.5f, 0.2f, {}},
      {"a long pass over a held clip fires each once", false, 0.0f, 5.0f, {"start", "hit", "end"}},
      {"a loop wraps into its next lap", true, 0.9f, 1.1f, {"end", "start"}},
      {"a loop counts its laps from the state's start", true, 2.3f, 2.5f, {"hit"}},
      {"a pass longer than a lap fires each once", true, 0.5f, 2.7f, {"start", "hit", "end"}},
      {"the loop's end is its next start", true, 0.45f, 0.99f, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Passed(events, 1.0f, c.loop, c.from, c.to), c.fired) << c.what;
}

// Keeps the string of each event, while the second type keeps the float, so the test can see that
// one event arrives whole at different component types.
class Listener : public engine::Component {
  ENGINE_COMPONENT_NAMED(Listener, "content_test.Listener")

 public:
  std::vector<std::string> heard;
};

class Other : public engine::Component {
  ENGINE_COMPONENT_NAMED(Other, "content_test.Other")

 public:
  std::vector<float> heard;
};

class AnimationEventSendTest : public ContentFixture {
 protected:
  void SetUp() override {
    ContentFixture::SetUp();
    engine::ComponentRegistry::Register<Listener>().Receiver(
        "OnEvent", [](Listener& self, const AnimationEvent& event) { self.heard.push_back(event.stringParameter); });
    // One type may answer to several names. OnStep ignores its event and records -1, which tells
    // its calls apart from those of OnEvent in the same list.
    engine::ComponentRegistry::Register<Other>()
        .Receiver("OnEvent",
                  [](Other& self, const AnimationEvent& event) { self.heard.push_back(event.floatParameter); })
        .Receiver("OnStep", [](Other& self, const AnimationEvent& event) { self.heard.push_back(-1.0f); });
  }
};

TEST_F(AnimationEventSendTest, AnEventReachesEveryComponentWithAReceiverOfItsName) {
  engine::GameObject* object = engine::GameObject::Create("Model");
  Listener* listener = object->AddComponent<Listener>();
  Other* other = object->AddComponent<Other>();
  // The child carries a Listener too, so it would record "swing" if sending went down the
  // hierarchy.
  engine::GameObject* child = engine::GameObject::Create("Child", object->transform());
  Listener* childListener = child->AddComponent<Listener>();

  // The result is the number of receivers reached: both components answer to OnEvent, only one to
  // OnStep, and an unknown name gives 0.
  EXPECT_EQ(engine::SendAnimationEvent(*object, {"OnEvent", "swing", 2.5f, 0, 0.0f}), 2);
  EXPECT_EQ(engine::SendAnimationEvent(*object, {"OnStep", "", 0, 0, 0.0f}), 1);
  EXPECT_EQ(engine::SendAnimationEvent(*object, {"Nobody", "", 0, 0, 0.0f}), 0);
  EXPECT_EQ(listener->heard, std::vector<std::string>{"swing"});
  EXPECT_EQ(other->heard, (std::vector<float>{2.5f, -1.0f}));
  EXPECT_TRUE(childListener->heard.empty());
}

TEST_F(AnimationEventSendTest, APassSendsTheEventsItCrossesToTheObject) {
  engine::GameObject* object = engine::GameObject::Create("Model");
  Listener* listener = object->AddComponent<Listener>();
  const std::vector<AnimationEvent> events = {{"OnEvent", "a", 0, 0, 0.2f}, {"OnEvent", "b", 0, 0, 0.6f}};
  engine::FireAnimationEvents(*object, events, 1.0f, true, 0.0f, 0.5f);
  // Starts exactly where the pass before ended, so nothing is lost or sent twice. It crosses "b"
  // at 0.6 and then "a" again at 1.2, which is 0.2 into the second lap.
  engine::FireAnimationEvents(*object, events, 1.0f, true, 0.5f, 1.3f);
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"a", "b", "a"}));
}

}  // namespace
}  // namespace content_test
