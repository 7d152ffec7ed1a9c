// The click path of the event listeners with the game's hooks and the global click lock; the value
// tweens and language strings the scripts reach through Helpers.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/lua/LuaError.h"
#include "engine/widgets/WidgetEventListener.h"
#include "framework/core/TimeTask.h"
#include "framework/ui/ClickLock.h"
#include "framework/ui/LanguageStrings.h"
#include "framework/ui/ListenerEvents.h"
#include "framework/ui/ValueTweens.h"

namespace {

using uitest::Names;

constexpr const char* kUIData = R"(
  local UIData = {}
  local instance = {}
  function instance.SetClickCallBack(self, go)
    calls[#calls + 1] = rawequal(self, instance) and ('hook ' .. go.name) or 'bad hook'
  end
  function UIData.Instance() return instance end
  return UIData)";
constexpr const char* kAudioManager = R"(
  local AudioManager = {}
  local instance = {}
  function instance.PlayButtonSound(self, go)
    calls[#calls + 1] = rawequal(self, instance) and ('sound ' .. (go and go.name or 'nil')) or 'bad sound'
  end
  function AudioManager.Instance() return instance end
  return AudioManager)";

class ClickTest : public uitest::UIFixture {
 protected:
  void SetUp() override {
    UIFixture::SetUp();
    AddModule("uidata", kUIData);
    AddModule("audiomanager", kAudioManager);
    AddModule("languagetool", "return { Get = function(key) if key > 0 then return 'text' .. key end end }");
    PackAndStart();
    engine::WidgetEventListener::SetLuaSound();
    engine::WidgetEventListener::SetClickCallBack();
    m_button = engine::GameObject::Create("Button");
    m_other = engine::GameObject::Create("Other");
    Env().Set("button", m_button);
    Env().Set("other", m_other);
    Env().DoString(R"(
      for _, go in ipairs({ button, other }) do
        Helpers.SetPreListenerEvent(go, function(g) calls[#calls + 1] = 'pre ' .. g.name end, true)
        Helpers.SetListenerEvent(go, function(g) calls[#calls + 1] = 'click ' .. g.name end, true)
      end)");
  }
  // One frame of the game loop as far as the lock cares: the engine's frame, then the timers.
  void Frame(float dt) {
    player().RunFrame(dt);
    TimeTaskManager::Instance().Update();
  }
  bool Click(engine::GameObject* go) {
    ClearCalls();
    ListenerEvents::InvokeWidgetEventListenerOnClick(go);
    const Names calls = Calls();
    return !calls.empty() && calls.back() == "sound " + go->name();
  }

  engine::GameObject* m_button = nullptr;
  engine::GameObject* m_other = nullptr;
};

TEST_F(ClickTest, AnAcceptedClickRunsTheHooksAroundTheHandlersThenLocksEveryListener) {
  lua_State* L = Env().State();
  const int top = lua_gettop(L);
  Env().DoString("Helpers.InvokeWidgetEventListenerOnClick(button)");
  EXPECT_EQ(top, lua_gettop(L));
  EXPECT_EQ(Calls(), (Names{"hook Button", "pre Button", "click Button", "sound Button"}));
  EXPECT_TRUE(ClickLock::Instance().IsClickLocked());
  EXPECT_TRUE(Env().DoString("return Helpers.Instance.mIsCantClick").front().As<bool>());
  ClearCalls();
  ListenerEvents::InvokeWidgetEventListenerOnClick(m_other);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(ClickTest, TheLockLastsTwoTenthsOfARealSecondWhateverTheClock) {
  struct Step {
    float wait;  // seconds of frames before the click
    bool accepted;
  };
  struct Case {
    const char* name;
    float timeScale;
    float idleBefore;
    bool otherTimers;
  };
  // Clicks at 0, 0.1 and 0.15 (refused), 0.3 (accepted), then one at once (refused again).
  const std::vector<Step> steps = {{0.0f, true}, {0.1f, false}, {0.05f, false}, {0.15f, true}, {0.0f, false}};
  // The first case comes first on purpose: the lock's timer does not exist yet, and the timer service
  // last stepped before a minute without timers.
  const std::vector<Case> cases = {{"first click after a long idle", 1.0f, 60.0f, false},
                                   {"plain", 1.0f, 0.0f, false},
                                   {"game time stopped", 0.0f, 0.0f, false},
                                   {"with other timers running", 1.0f, 0.0f, true},
                                   {"a second round after a long idle", 1.0f, 30.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Time::SetTimeScale(c.timeScale);
    if (c.otherTimers) TimeTaskManager::Instance().AddTask([](std::any) {}, 0.0f, 0.03f, std::any{});
    if (c.idleBefore > 0.0f) {
      // A timer that runs out, so that the service goes quiet with a stale clock.
      TimeTaskManager::Instance().AddTask([](std::any) {}, 0.05f, std::any{});
      Frame(0.1f);
      Frame(0.1f);
    }
    for (float idle = 0.0f; idle < c.idleBefore; idle += 1.0f) Frame(1.0f);
    for (const Step& step : steps) {
      for (float waited = 0.0f; waited + 1e-4f < step.wait; waited += 0.05f) Frame(0.05f);
      EXPECT_EQ(Click(m_button), step.accepted) << "after " << step.wait;
    }
    Frame(0.5f);
  }
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(ClickTest, LockingAgainWhileLockedDoesNotLengthenTheLock) {
  EXPECT_TRUE(Click(m_button));
  Frame(0.1f);
  ClickLock::Instance().SetBtnIsCanClick();
  Frame(0.05f);
  EXPECT_FALSE(Click(m_button));
  Frame(0.05f);
  Frame(0.05f);
  // 0.25 s after the accepted click, 0.15 s after the second lock: the first one decides.
  EXPECT_TRUE(Click(m_button));
}

TEST_F(ClickTest, AClickLockGoneBeforeTheTimersTakesItsLockTimerAlong) {
  std::shared_ptr<TimeTask> task;
  {
    ClickLock lock;
    lock.SetBtnIsCanClick();
    task = lock.mTimeTask;
    ASSERT_NE(task, nullptr);
    Frame(0.05f);
  }
  EXPECT_TRUE(task->IsStop());
  EXPECT_FALSE(task->GetFun());
  // Past the lock's end the timer would have called into the gone instance.
  for (int i = 0; i < 6; ++i) Frame(0.1f);
  EXPECT_TRUE(Click(m_button));
}

// The lock's time is the Player's real time, which starts again with the next Player.
TEST_F(ClickTest, ALockHeldWhenThePlayerEndsRefusesNoClickOfTheNextPlayer) {
  player().AdvanceRealTime(5.0);
  ClickLock::Instance().SetBtnIsCanClick();
  ASSERT_TRUE(ClickLock::Instance().IsClickLocked());
  RestartPlayer();
  EXPECT_FALSE(ClickLock::Instance().IsClickLocked());
}

TEST_F(ClickTest, AClickWithoutHandlerOrWithAFailingOneDoesNotLock) {
  Env().Set("bare", engine::GameObject::Create("Bare"));
  Env().Set("failing", engine::GameObject::Create("Failing"));
  Env().DoString(R"(
    Helpers.SetListenerEvent(failing, function() error('handler failed on purpose') end, true)
    local f = function() calls[#calls + 1] = 'never' end
    Helpers.SetListenerEvent(bare, f, true)
    Helpers.SetListenerEvent(bare, f, false))");
  Env().DoString("Helpers.InvokeWidgetEventListenerOnClick(bare)");
  EXPECT_TRUE(Calls().empty());
  EXPECT_FALSE(ClickLock::Instance().IsClickLocked());
  const auto results = Env().DoString("return pcall(Helpers.InvokeWidgetEventListenerOnClick, failing)");
  EXPECT_FALSE(results.front().As<bool>());
  EXPECT_EQ(Calls(), (Names{"hook Failing"}));
  EXPECT_FALSE(ClickLock::Instance().IsClickLocked());
  EXPECT_TRUE(Click(m_button));
}

TEST_F(ClickTest, AScriptHandlerThatDestroysItsButtonLeavesTheSoundAndTheLockToFollow) {
  struct Case {
    const char* destroy;
    Names calls;
  };
  // Destroyed at once, the button takes its later handler along and reaches the sound hook as nil.
  const Case cases[] = {{"Destroy", {"hook Doomed", "click Doomed", "sound Doomed"}},
                        {"DestroyImmediate", {"hook Doomed", "sound nil"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.destroy);
    for (int i = 0; i < 4; ++i) Frame(0.1f);
    ASSERT_FALSE(ClickLock::Instance().IsClickLocked());
    const engine::Ref<engine::GameObject> doomed(engine::GameObject::Create("Doomed"));
    Env().Set("doomed", doomed.Get());
    Env().DoString(std::string("Helpers.SetListenerEvent(doomed, function(g) Object.") + c.destroy +
                   "(g) end, true)\n"
                   "Helpers.SetListenerEvent(doomed, function(g) calls[#calls + 1] = 'click ' .. g.name end, true)");
    ClearCalls();
    Env().DoString("Helpers.InvokeWidgetEventListenerOnClick(doomed) doomed = nil");
    EXPECT_EQ(Calls(), c.calls);
    EXPECT_TRUE(ClickLock::Instance().IsClickLocked());
    EXPECT_FALSE(Click(m_other));
    Frame(0.1f);
    EXPECT_FALSE(doomed);
    Frame(0.2f);
    EXPECT_TRUE(Click(m_other));
  }
}

TEST_F(ClickTest, TweenValueHandsEveryStepToTheScriptAndCompletes) {
  // Real time drives it: a stopped game clock does not stop the value.
  engine::Time::SetTimeScale(0.0f);
  Env().DoString(R"(
    values = {}
    tween = Helpers.TweenValueByEase(0, 10, 0.5, function(v) values[#values + 1] = v end, 1,
                                     function() done = true end))");
  for (int i = 0; i < 8; ++i) player().RunFrame(0.1f);
  const engine::lua::Table values = Env().Get<engine::lua::Table>("values");
  ASSERT_GE(values.Length(), 5u);
  EXPECT_NEAR(values.Get<float>(1), 2.0f, 1e-4f);
  EXPECT_FLOAT_EQ(values.Get<float>(static_cast<int>(values.Length())), 10.0f);
  EXPECT_TRUE(Env().Get<bool>("done"));
  engine::Time::SetTimeScale(1.0f);
  EXPECT_EQ(ValueTweens::TweenValue(0, 1, 1, {}), nullptr);
}

TEST_F(ClickTest, LanguageStringsComeFromTheScriptsLanguageTool) {
  EXPECT_EQ(LanguageStrings::GetLanguageString(7), std::optional<std::string>("text7"));
  EXPECT_EQ(LanguageStrings::GetLanguageString(0), std::nullopt);
  Env().DoString("package.loaded['LanguageTool'] = { Get = 'not a function' }");
  LanguageStrings::languageFunc = LanguageStrings::LanguageDelegate();
  EXPECT_THROW(LanguageStrings::GetLanguageString(1), engine::lua::LuaError);
}

}  // namespace
