#include "framework/core/Delay.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/PlayerFixture.h"

namespace {

// Runs a test's action whenever its object is enabled.
class EnableHook : public engine::Behaviour {
  ENGINE_COMPONENT(EnableHook)

 public:
  std::function<void()> onEnable;

 protected:
  void OnEnable() override {
    if (onEnable) onEnable();
  }
};

class DelayTest : public test::PlayerFixture {
 protected:
  // An instance of a template whose root carries the delay component `type`.
  engine::GameObject* Instance(const std::string& type, float delayTime) {
    const nlohmann::json document = {
        {"name", "Effect"},
        {"components", {{{"type", type}, {"fields", {{"delayTime", delayTime}}}}}},
    };
    return engine::Instantiate(*engine::TemplateLoader().LoadTemplate(document.dump(), "Effect.json"));
  }

  // Built inactive and then woken, as a template instance is.
  template <class T>
  T* Make(float delayTime, const std::string& name = "effect") {
    engine::GameObject* object = engine::GameObject::Create(name, nullptr, false);
    T* delay = object->AddComponent<T>();
    delay->delayTime = delayTime;
    object->SetActive(true);
    return delay;
  }

  // Frames of a quarter second, so that the clock lands exactly on the times the tests name.
  void Run(float seconds) { player().RunFrames(static_cast<int>(seconds / kStep + 0.5f), kStep); }

  static constexpr float kStep = 0.25f;
};

TEST_F(DelayTest, DelayOnATemplateHidesTheInstanceForDelayTimeOfGameTime) {
  engine::GameObject* object = Instance("Delay", 2.0f);
  Delay* delay = object->GetComponent<Delay>();
  EXPECT_FALSE(object->activeSelf());

  Run(1.75f);
  EXPECT_FALSE(object->activeSelf());
  Run(0.25f);
  EXPECT_TRUE(object->activeSelf());
  EXPECT_FALSE(delay->IsInvoking());

  // Enabled again, it hides again for a full delay.
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_FALSE(object->activeSelf());
  Run(2.0f);
  EXPECT_TRUE(object->activeSelf());
}

TEST_F(DelayTest, DelayStaysHiddenWhileGameTimeIsStopped) {
  engine::Time::SetTimeScale(0.0f);
  Delay* delay = Make<Delay>(2.0f);
  Run(5.0f);
  EXPECT_FALSE(delay->gameObject()->activeSelf());
}

TEST_F(DelayTest, CancelAllDelayShowsTheHiddenAndLeavesTheShownAlone) {
  Delay* hidden = Make<Delay>(2.0f, "hidden");
  Delay* shown = Make<Delay>(0.5f, "shown");
  Run(0.5f);
  ASSERT_TRUE(shown->gameObject()->activeSelf());
  ASSERT_FALSE(hidden->gameObject()->activeSelf());

  Delay::CancelAllDelay();

  EXPECT_TRUE(hidden->gameObject()->activeSelf());
  EXPECT_TRUE(shown->gameObject()->activeSelf());
  EXPECT_FALSE(hidden->IsInvoking());
  EXPECT_FALSE(shown->IsInvoking());
  // The cancel's own enable started nothing; the next one delays as usual.
  hidden->gameObject()->SetActive(false);
  hidden->gameObject()->SetActive(true);
  EXPECT_FALSE(hidden->gameObject()->activeSelf());
  EXPECT_TRUE(hidden->IsInvoking());
}

TEST_F(DelayTest, ResetTimeKeepsTheObjectHiddenForTheNewTimeFromNow) {
  Delay* delay = Make<Delay>(2.0f);
  Run(1.0f);

  delay->ResetTime(5.0f);

  Run(4.75f);
  EXPECT_FALSE(delay->gameObject()->activeSelf());
  Run(0.25f);
  EXPECT_TRUE(delay->gameObject()->activeSelf());
}

TEST_F(DelayTest, RestartDelayStartsAFullDelayOnlyForAHiddenObject) {
  struct Case {
    const char* name;
    bool hidden;  // a delay is pending when the restart comes
    bool force;
    bool hiddenAfter;
    bool pendingAfter;
  };
  const Case cases[] = {
      {"pending", true, false, true, true},
      {"pending, forced", true, true, true, true},
      {"shown", false, false, false, false},
      {"shown, forced", false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Delay* delay = Make<Delay>(2.0f);
    Run(c.hidden ? 1.0f : 2.0f);

    delay->RestartDelay(c.force);

    EXPECT_EQ(!delay->gameObject()->activeSelf(), c.hiddenAfter);
    EXPECT_EQ(delay->IsInvoking("DelayFunc"), c.pendingAfter);
    if (c.pendingAfter) {
      // A full delay from the restart, not the remainder of the old one.
      Run(1.75f);
      EXPECT_FALSE(delay->gameObject()->activeSelf());
      Run(0.25f);
      EXPECT_TRUE(delay->gameObject()->activeSelf());
    }
    engine::Object::DestroyImmediate(delay->gameObject());
  }
}

TEST_F(DelayTest, CancelAndResetTimeWithNothingPendingDoNothing) {
  Delay* delay = Make<Delay>(0.5f);
  Run(0.5f);
  engine::GameObject* object = delay->gameObject();
  object->SetActive(false);
  // Hidden by someone else, with no delay pending: neither call brings it back or schedules anything.
  delay->CancelDelay();
  delay->ResetTime(1.0f);
  EXPECT_FALSE(object->activeSelf());
  EXPECT_FALSE(delay->IsInvoking());
}

TEST_F(DelayTest, RegistryFollowsTheComponentsLife) {
  Delay* first = Make<Delay>(1.0f);
  Delay* second = Make<Delay>(1.0f);
  EXPECT_EQ(Delay::GetDelayList(), (std::vector<Delay*>{first, second}));

  engine::Object::DestroyImmediate(first->gameObject());

  EXPECT_EQ(Delay::GetDelayList(), (std::vector<Delay*>{second}));
}

TEST_F(DelayTest, CancelAllDelaySurvivesActivationsThatDestroyAndCreateDelays) {
  Delay* first = Make<Delay>(2.0f, "first");
  Delay* victim = Make<Delay>(2.0f, "victim");
  Delay* created = nullptr;
  // Showing the first object destroys the second one's object and makes a new delayed object.
  EnableHook* hook = first->gameObject()->AddComponent<EnableHook>();
  hook->onEnable = [&] {
    engine::Object::DestroyImmediate(victim->gameObject());
    created = Make<Delay>(2.0f, "created");
  };

  Delay::CancelAllDelay();

  EXPECT_TRUE(first->gameObject()->activeSelf());
  ASSERT_NE(created, nullptr);
  // Made during the pass, it was not in it.
  EXPECT_FALSE(created->gameObject()->activeSelf());
  EXPECT_EQ(Delay::GetDelayList(), (std::vector<Delay*>{first, created}));
}

TEST_F(DelayTest, DelayHideOnATemplateShowsTheInstanceForDelayTimeThenHidesIt) {
  engine::GameObject* object = Instance("DelayHide", 1.0f);
  EXPECT_TRUE(object->activeSelf());
  Run(0.75f);
  EXPECT_TRUE(object->activeSelf());
  Run(0.25f);
  EXPECT_FALSE(object->activeSelf());
}

TEST_F(DelayTest, CancelledDelayHideStaysShownAndItsNextShowingHidesAgain) {
  DelayHide* delay = Make<DelayHide>(1.0f);
  Run(0.5f);

  DelayHide::CancelAllDelay();
  Run(1.0f);
  EXPECT_TRUE(delay->gameObject()->activeSelf());

  delay->gameObject()->SetActive(false);
  delay->gameObject()->SetActive(true);
  Run(1.0f);
  EXPECT_FALSE(delay->gameObject()->activeSelf());
}

}  // namespace
