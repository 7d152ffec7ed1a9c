#include "framework/core/TimeTask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "support/PlayerFixture.h"

namespace {

// ---- TimeTask on its own ---------------------------------------------------------------------------

struct StepCase {
  const char* name;
  bool oneTimeForm;  // (callback, time, ...) with the interval equal to the total
  float total;
  float interval;
  std::vector<float> steps;
  std::vector<int> callsAfterStep;
  std::vector<bool> finishedAtStep;
};

class TimeTaskSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(TimeTaskSteps, PaysOneCallPerWholeIntervalAndCarriesTheRest) {
  const StepCase& c = GetParam();
  int calls = 0, overs = 0;
  auto count = [&calls](std::any) { ++calls; };
  TimeTask task = c.oneTimeForm ? TimeTask(count, c.total, std::any{})
                                : TimeTask(
                                      count, c.total, c.interval, [&overs] { ++overs; }, std::any{});
  int finishes = 0;
  for (size_t i = 0; i < c.steps.size(); ++i) {
    const bool finished = task.Update(c.steps[i]);
    finishes += finished;
    EXPECT_EQ(finished, c.finishedAtStep[i]) << "step " << i;
    EXPECT_EQ(calls, c.callsAfterStep[i]) << "step " << i;
  }
  if (!c.oneTimeForm) {
    EXPECT_EQ(overs, finishes);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimeTaskSteps,
    ::testing::Values(
        StepCase{"EndlessLongStepCatchesUpAndCarriesHalf", false, 0.0f, 1.0f, {2.5f, 0.5f}, {2, 3}, {false, false}},
        StepCase{"OneTimeFormCallsTwiceAndFinishesInTheSameStep", true, 1.0f, 1.0f, {2.5f}, {2}, {true}},
        StepCase{"ShortIntervalCarriesTheRemainder", false, 0.0f, 0.2f, {0.5f, 0.15f}, {2, 3}, {false, false}},
        StepCase{"FinishesWhenTheTotalIsReached",
                 false,
                 1.0f,
                 0.25f,
                 {0.5f, 0.49f, 0.01f},
                 {2, 3, 4},
                 {false, false, true}}),
    [](const auto& info) { return std::string(info.param.name); });

struct CatchUpCase {
  const char* name;
  float interval;
  std::vector<float> steps;
  std::vector<int> callsAfterStep;
  float carriedAtMost;  // what the accumulator may still hold after the last step
  size_t warnings;
};

std::ostream& operator<<(std::ostream& out, const CatchUpCase& c) { return out << c.name; }

class TimeTaskCatchUp : public ::testing::TestWithParam<CatchUpCase> {};

TEST_P(TimeTaskCatchUp, AStepMakesTheCallsItOwesUpToTheCapAndDropsTheRestOnce) {
  const CatchUpCase& c = GetParam();
  static_assert(TimeTask::kMaxCatchUpCalls == 1000, "the cases count on the cap");
  engine::LogCapture log;
  int calls = 0;
  TimeTask task([&calls](std::any) { ++calls; }, 0.0f, c.interval, std::any{});
  task.SetName("Tick");
  for (size_t i = 0; i < c.steps.size(); ++i) {
    EXPECT_FALSE(task.Update(c.steps[i]));
    EXPECT_EQ(calls, c.callsAfterStep[i]) << "step " << i;
  }
  // What is left pays out at most part of one interval: one more step of the rest gives no call.
  task.Update(std::max(0.0f, c.interval - c.carriedAtMost) * 0.5f);
  EXPECT_EQ(calls, c.callsAfterStep.back());
  EXPECT_EQ(log.Count(engine::LogType::Warning, "TimeTask Tick: one step owed more than 1000 calls"), c.warnings);
  EXPECT_EQ(log.Lines().size(), c.warnings);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimeTaskCatchUp,
    ::testing::Values(
        // Far below the accumulator's precision: subtracting it one interval at a time never ends.
        CatchUpCase{"IntervalFarBelowTheStep", 1e-30f, {0.016f, 0.016f}, {1000, 2000}, 1e-30f, 1},
        CatchUpCase{"IntervalOfANanosecond", 1e-9f, {0.016f, 5.0f}, {1000, 2000}, 1e-9f, 1},
        CatchUpCase{"ALongPauseWithinTheCap", 1.0f, {10.5f}, {10}, 0.5f, 0},
        CatchUpCase{"ExactlyTheCap", 1.0f, {1000.5f}, {1000}, 0.5f, 0},
        CatchUpCase{"OnePastTheCapKeepsTheBegunInterval", 1.0f, {1001.5f, 0.25f, 0.25f}, {1000, 1000, 1001}, 0.0f, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TimeTask, ADroppedCallbackCountsAnyNumberOfTinyIntervalsSilently) {
  engine::LogCapture log;
  int overs = 0;
  TimeTask task(
      nullptr, 1.0f, 1e-30f, [&overs] { ++overs; }, std::any{});
  EXPECT_FALSE(task.Update(0.5f));
  EXPECT_TRUE(task.Update(0.5f));
  EXPECT_EQ(overs, 1);
  EXPECT_TRUE(log.Lines().empty());
}

TEST(TimeTask, TimesReadPastTheEnd) {
  TimeTask task([](std::any) {}, 1.0f, std::any{});
  task.Update(2.5f);
  EXPECT_FLOAT_EQ(task.GetPassTime(), 2.5f);
  EXPECT_FLOAT_EQ(task.GetRemainingTime(), -1.5f);
  EXPECT_FLOAT_EQ(task.GetToGetherPer(), 2.5f);
}

TEST(TimeTask, PassesItsArgumentToEveryCall) {
  std::vector<int> seen;
  TimeTask task([&seen](std::any o) { seen.push_back(std::any_cast<int>(o)); }, 0.0f, 1.0f, std::any(7));
  task.Update(2.0f);
  EXPECT_EQ(seen, (std::vector<int>{7, 7}));
}

TEST(TimeTask, ResumedTaskPaysOutAfterTheRestOfItsInterval) {
  int calls = 0;
  TimeTask task([&calls](std::any) { ++calls; }, 0.0f, 1.0f, std::any{});
  task.Update(0.75f);
  task.Stop();
  EXPECT_FALSE(task.Update(5.0f));
  EXPECT_FLOAT_EQ(task.GetPassTime(), 0.75f);
  task.Work();
  task.Update(0.25f);
  EXPECT_EQ(calls, 1);
}

TEST(TimeTask, DroppedCallbackStillCountsIntervalsAndFinishes) {
  int overs = 0;
  TimeTask task([](std::any) { FAIL() << "dropped callback was called"; }, 1.0f, 0.5f, [&overs] { ++overs; },
                std::any{});
  task.NoUse();
  EXPECT_TRUE(task.Update(1.0f));
  EXPECT_EQ(overs, 1);
}

struct SelfActionCase {
  const char* name;
  std::function<void(TimeTaskManager&, const std::shared_ptr<TimeTask>&)> act;
};

class TimeTaskSelfAction : public ::testing::TestWithParam<SelfActionCase> {};

TEST_P(TimeTaskSelfAction, CallbackActingOnItsOwnTaskEndsTheCatchUpAtOnce) {
  TimeTaskManager manager;
  int calls = 0;
  auto task = std::make_shared<TimeTask>(nullptr, 10.0f, 1.0f, std::any{});
  task->SetFun([&, weak = std::weak_ptr<TimeTask>(task)](std::any) {
    ++calls;
    GetParam().act(manager, weak.lock());
  });
  task->Update(5.0f);
  EXPECT_EQ(calls, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimeTaskSelfAction,
    ::testing::Values(
        SelfActionCase{"Stop", [](TimeTaskManager&, const auto& task) { task->Stop(); }},
        SelfActionCase{"Remove", [](TimeTaskManager& manager, const auto& task) { manager.RemoveTask(task); }},
        SelfActionCase{"NoUse", [](TimeTaskManager&, const auto& task) { task->NoUse(); }},
        SelfActionCase{"ReplaceWithNothing", [](TimeTaskManager&, const auto& task) { task->SetFun(nullptr); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TimeTask, ReplacedCallbackTakesOverWithinTheSameCatchUp) {
  std::vector<std::string> order;
  auto task = std::make_shared<TimeTask>(nullptr, 0.0f, 1.0f, std::any{});
  task->SetFun([&order, raw = task.get()](std::any) {
    order.push_back("first");
    raw->SetFun([&order](std::any) { order.push_back("second"); });
  });
  task->Update(3.0f);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "second"}));
}

struct IntervalCase {
  const char* name;
  std::function<void(TimeTaskManager&)> add;
};

class TimeTaskBadInterval : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(TimeTaskBadInterval, IsRefusedInsteadOfSpinningTheFrame) {
  TimeTaskManager manager;
  EXPECT_THROW(GetParam().add(manager), std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimeTaskBadInterval,
    ::testing::Values(
        IntervalCase{"OneTimeFormZero", [](TimeTaskManager& m) { m.AddTask(nullptr, 0.0f, std::any{}); }},
        IntervalCase{"OneTimeFormNegative", [](TimeTaskManager& m) { m.AddTask(nullptr, -1.0f, std::any{}); }},
        IntervalCase{"IntervalZero", [](TimeTaskManager& m) { m.AddTask(nullptr, 5.0f, 0.0f, std::any{}); }},
        IntervalCase{
            "IntervalNaN",
            [](TimeTaskManager& m) { m.AddTask(nullptr, 5.0f, std::numeric_limits<float>::quiet_NaN(), std::any{}); }},
        IntervalCase{"FinishFormNegative",
                     [](TimeTaskManager& m) {
                       m.AddTask(
                           nullptr, 5.0f, -0.5f, [] {}, std::any{});
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TimeTask, CallbackAndFinishErrorsAreLoggedAndTheTaskGoesOn) {
  engine::LogCapture log;
  int calls = 0;
  TimeTask task(
      [&calls](std::any) {
        ++calls;
        throw std::runtime_error("boom");
      },
      2.0f, 1.0f, [] { throw std::runtime_error("bad end"); }, std::any{});
  task.SetName("HeroTick");
  EXPECT_TRUE(task.Update(2.0f));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(log.Count(engine::LogType::Error, "m_fun run error, eventName is HeroTickex is boom"), 2u);
  EXPECT_EQ(log.Count(engine::LogType::Error, "m_over run error, eventName is HeroTickex is bad end"), 1u);
  EXPECT_EQ(log.Count(engine::LogType::Error, "RunningLog"), 3u);
}

TEST(TimeTask, ErrorLineNamesTheDefaultCallbackName) {
  engine::LogCapture log;
  TimeTask task([](std::any) { throw std::runtime_error("x"); }, 0.0f, 1.0f, std::any{});
  task.Update(1.0f);
  EXPECT_TRUE(log.Contains("m_fun run error, eventName is TimeTaskFunex is x"));
}

// ---- TimeTaskManager and TimeCounter on the engine's clock ------------------------------------------

class TimeTaskManagerTest : public test::PlayerFixture {
 protected:
  // Frame then timer step, as Game::Update does.
  void Frame(float seconds) {
    player().RunFrame(seconds);
    manager.Update();
  }

  std::function<void(std::any)> Counter(int& calls) {
    return [&calls](std::any) { ++calls; };
  }

  TimeTaskManager manager;
};

// The tasks step on the Player's frames and real clock, which starts again with the next Player.
TEST_F(TimeTaskManagerTest, TheProcessWideTasksEndWithThePlayerAndTheNextOnesStepOnItsClock) {
  int ended = 0, next = 0;
  TimeTaskManager::Instance().AddTask(Counter(ended), 0.0f, 0.1f, std::any{});
  for (int i = 0; i < 100; ++i) {
    player().RunFrame(0.02f);
    TimeTaskManager::Instance().Update();
  }
  ASSERT_GT(ended, 0);
  const int endedBefore = ended;
  RestartPlayer();
  TimeTaskManager::Instance().AddTask(Counter(next), 0.0f, 0.1f, std::any{});
  for (int i = 0; i < 20; ++i) {
    player().RunFrame(0.02f);
    TimeTaskManager::Instance().Update();
  }
  EXPECT_EQ(ended, endedBefore);
  EXPECT_GE(next, 3);
}

TEST_F(TimeTaskManagerTest, TaskRemovedBeforeItsFirstStepNeverRuns) {
  int calls = 0;
  auto task = manager.AddTask(Counter(calls), 0.0f, 0.05f, std::any{});
  manager.RemoveTask(task);
  for (int i = 0; i < 5; ++i) Frame(0.25f);
  EXPECT_EQ(calls, 0);
}

TEST_F(TimeTaskManagerTest, FinishedTaskIsNotSteppedAgainAndRemovingItLaterChangesNothing) {
  int calls = 0, overs = 0, other = 0;
  auto finishing = manager.AddTask(
      Counter(calls), 0.1f, 0.1f, [&overs] { ++overs; }, std::any{}, false);
  manager.AddTask(Counter(other), 0.0f, 0.25f, std::any{}, false);
  Frame(0.25f);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(overs, 1);
  for (int i = 0; i < 3; ++i) Frame(0.25f);
  manager.RemoveTask(finishing);
  manager.RemoveTask(finishing);
  for (int i = 0; i < 3; ++i) Frame(0.25f);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(overs, 1);
  EXPECT_EQ(other, 7);
}

// Removals leave holes that the next step closes: the step looks ahead past them without touching them.
TEST_F(TimeTaskManagerTest, AStepOverTheHolesOfRemovedTasksStepsEveryOtherTaskOnce) {
  std::vector<int> calls(40, 0);
  std::vector<std::shared_ptr<TimeTask>> tasks;
  for (int& count : calls) tasks.push_back(manager.AddTask(Counter(count), 0.0f, 0.5f, std::any{}));
  Frame(0.01f);
  for (const size_t removed : {1, 17, 18, 30}) manager.RemoveTask(tasks[removed]);
  Frame(0.6f);
  for (size_t i = 0; i < calls.size(); ++i) {
    const bool removed = i == 1 || i == 17 || i == 18 || i == 30;
    EXPECT_EQ(calls[i], removed ? 0 : 1) << "task " << i;
  }
}

TEST_F(TimeTaskManagerTest, RemovedTasksLeaveAndTheRestKeepTheirOrder) {
  std::vector<int> order;
  std::vector<std::shared_ptr<TimeTask>> tasks;
  for (int id = 0; id < 6; ++id)
    tasks.push_back(manager.AddTask([&order, id](std::any) { order.push_back(id); }, 0.0f, 0.25f, std::any{}, false));
  Frame(0.25f);
  for (int id = 0; id < 6; id += 2) manager.RemoveTask(tasks[id]);
  manager.RemoveTask(nullptr);
  order.clear();
  Frame(0.25f);
  Frame(0.25f);
  EXPECT_EQ(order, (std::vector<int>{1, 3, 5, 1, 3, 5}));
}

TEST_F(TimeTaskManagerTest, TasksAddedByCallbacksJoinAtTheNextStep) {
  int inner = 0;
  int outer = 0;
  manager.AddTask(
      [&](std::any) {
        if (outer++ == 0) manager.AddTask(Counter(inner), 0.0f, 0.25f, std::any{}, false);
      },
      0.0f, 0.25f, std::any{}, false);
  Frame(0.25f);
  EXPECT_EQ(inner, 0);
  Frame(0.25f);
  EXPECT_EQ(inner, 1);
}

TEST_F(TimeTaskManagerTest, ReleaseInsideACallbackEndsTheStepSafely) {
  int later = 0;
  manager.AddTask([&](std::any) { manager.Release(); }, 0.0f, 0.25f, std::any{}, false);
  manager.AddTask(Counter(later), 0.0f, 0.25f, std::any{}, false);
  Frame(0.25f);
  Frame(0.25f);
  EXPECT_EQ(later, 0);
}

TEST_F(TimeTaskManagerTest, UpdateFromInsideACallbackIsRefused) {
  int calls = 0;
  manager.AddTask(
      [&](std::any) {
        ++calls;
        manager.Update();
      },
      0.0f, 0.25f, std::any{}, false);
  Frame(0.25f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ErrorCount("TimeTaskManager::Update was called from a task callback"), 1u);
}

TEST_F(TimeTaskManagerTest, StoppedServiceStepsNothing) {
  int calls = 0;
  manager.AddTask(Counter(calls), 0.0f, 0.25f, std::any{}, false);
  manager.Stop();
  Frame(0.25f);
  EXPECT_EQ(calls, 0);
  manager.Start();
  Frame(0.25f);
  EXPECT_EQ(calls, 1);
}

TEST_F(TimeTaskManagerTest, FirstStepOfARealTimeTaskUsesTheFrameTime) {
  int calls = 0;
  player().AdvanceRealTime(5.0);
  manager.AddTask(Counter(calls), 0.0f, 0.25f, std::any{});
  Frame(0.25f);
  EXPECT_EQ(calls, 1);
}

struct RealTimeGapCase {
  const char* name;
  // Lets 10 s of real time pass with no frame time for the tasks.
  std::function<void(engine::Player&, TimeTaskManager&)> passTenSeconds;
};

class TimeTaskRealTimeGap : public test::PlayerFixture, public ::testing::WithParamInterface<RealTimeGapCase> {};

TEST_P(TimeTaskRealTimeGap, FirstStepAfterTheGapCatchesUpEveryRealInterval) {
  TimeTaskManager manager;
  int realCalls = 0, frameCalls = 0;
  manager.AddTask([&](std::any) { ++realCalls; }, 0.0f, 1.0f, std::any{}, true);
  manager.AddTask([&](std::any) { ++frameCalls; }, 0.0f, 1.0f, std::any{}, false);
  player().RunFrame(0.25f);
  manager.Update();
  GetParam().passTenSeconds(player(), manager);
  player().RunFrame(0.0f);
  manager.Update();
  EXPECT_EQ(realCalls, 10);
  EXPECT_EQ(frameCalls, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeTaskRealTimeGap,
                         ::testing::Values(RealTimeGapCase{"ApplicationPaused",
                                                           [](engine::Player& player, TimeTaskManager&) {
                                                             player.Pause();
                                                             player.RunFrames(40, 0.25f);
                                                             player.Resume();
                                                           }},
                                           RealTimeGapCase{"ServiceStopped",
                                                           [](engine::Player& player, TimeTaskManager& manager) {
                                                             manager.Stop();
                                                             for (int i = 0; i < 40; ++i) {
                                                               player.AdvanceRealTime(0.25);
                                                               manager.Update();
                                                             }
                                                             manager.Start();
                                                           }}),
                         [](const auto& info) { return std::string(info.param.name); });

class TimeCounterTest : public test::PlayerFixture {};

TEST_F(TimeCounterTest, CountsGameTimeFromItsStart) {
  player().RunFrame(0.25f);
  TimeCounter counter(0.25f);
  player().RunFrames(2, 0.25f);
  EXPECT_FLOAT_EQ(counter.GetPassTime(), 0.5f);
  EXPECT_FLOAT_EQ(counter.GetEndTime(), -0.25f);
  counter.AddStartTime(0.125f);
  EXPECT_FLOAT_EQ(counter.GetPassTime(), 0.375f);
  counter.ResetCounter();
  EXPECT_FLOAT_EQ(counter.GetPassTime(), 0.0f);
  EXPECT_FLOAT_EQ(TimeCounter().GetEndTime(), 0.0f);
}

}  // namespace
