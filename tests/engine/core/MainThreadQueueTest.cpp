/*
 * Exercises the static queue that carries actions from other threads to the thread that drains it.
 * The tests post lambdas, call Drain, then compare its return value, PendingCount and a local
 * record of what ran. Many of the lambdas capture test locals by reference, so an action left in
 * the queue must not run after its test has ended.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/MainThreadQueue.h"

namespace engine {
namespace {

// The queue outlives each test, so it is emptied on both sides: a leftover action would upset the
// next test's counts and use locals that are gone.
class MainThreadQueueTest : public testing::Test {
 protected:
  void SetUp() override { MainThreadQueue::Clear(); }
  void TearDown() override { MainThreadQueue::Clear(); }
};

TEST_F(MainThreadQueueTest, ActionsFromSeveralThreadsRunOnceEachInPerThreadOrder) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 500;
  // Written only by the drained actions, i.e. on this thread.
  std::vector<std::pair<int, int>> ran;
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t)
    posters.emplace_back([t, &ran] {
      for (int i = 0; i < kPerThread; ++i) MainThreadQueue::Post([t, i, &ran] { ran.emplace_back(t, i); });
    });
  // Joining first makes the pending count exact: 4 * 500 = 2000 actions, with no post still on its
  // way.
  for (auto& poster : posters) poster.join();

  EXPECT_EQ(MainThreadQueue::PendingCount(), static_cast<size_t>(kThreads * kPerThread));
  EXPECT_EQ(MainThreadQueue::Drain(), static_cast<size_t>(kThreads * kPerThread));
  ASSERT_EQ(ran.size(), static_cast<size_t>(kThreads * kPerThread));
  std::vector<int> next(kThreads, 0);
  // Threads may interleave freely, so only the order within each thread is checked. The run (0,0),
  // (1,0), (0,1) passes, while (0,1) ahead of (0,0) fails.
  for (auto [t, i] : ran) EXPECT_EQ(i, next[t]++) << "thread " << t;
  EXPECT_EQ(MainThreadQueue::Drain(), 0u);
}

TEST_F(MainThreadQueueTest, ActionsPostedWhileDrainingWaitForTheNextDrain) {
  std::vector<int> ran;
  MainThreadQueue::Post([&] {
    ran.push_back(1);
    MainThreadQueue::Post([&] { ran.push_back(3); });
  });
  MainThreadQueue::Post([&] { ran.push_back(2); });

  // The action that pushes 3 is posted during this drain, so it is neither run nor counted until
  // the next one.
  EXPECT_EQ(MainThreadQueue::Drain(), 2u);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_EQ(MainThreadQueue::PendingCount(), 1u);
  EXPECT_EQ(MainThreadQueue::Drain(), 1u);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST_F(MainThreadQueueTest, ThrowingActionIsLoggedAndTheRestStillRun) {
  LogCapture log;
  int ran = 0;
  MainThreadQueue::Post([] { throw std::runtime_error("boom"); });
  MainThreadQueue::Post([&] { ++ran; });
  MainThreadQueue::Post([] { throw 42; });
  MainThreadQueue::Post([&] { ++ran; });

  // Actions that throw count as run, hence 4 although only two reach their increment.
  EXPECT_EQ(MainThreadQueue::Drain(), 4u);
  EXPECT_EQ(ran, 2);
  EXPECT_EQ(log.Count(LogType::Error, "Exception in main-thread action: boom"), 1u);
  EXPECT_EQ(log.Count(LogType::Error, "Exception in main-thread action: unknown exception"), 1u);
}

TEST_F(MainThreadQueueTest, ClearDropsWhatHasNotRunYetEvenMidDrain) {
  int ran = 0;
  MainThreadQueue::Post([&] { ++ran; });
  MainThreadQueue::Clear();
  EXPECT_EQ(MainThreadQueue::PendingCount(), 0u);
  EXPECT_EQ(MainThreadQueue::Drain(), 0u);

  MainThreadQueue::Post([&] {
    ++ran;
    MainThreadQueue::Clear();
  });
  MainThreadQueue::Post([&] { ++ran; });
  // Only the clearing action counts; the one queued behind it is dropped although this drain had
  // already begun.
  EXPECT_EQ(MainThreadQueue::Drain(), 1u);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(MainThreadQueue::Drain(), 0u);
}

TEST_F(MainThreadQueueTest, DrainFromInsideAnActionRunsNothing) {
  std::vector<int> ran;
  // Starts at a value other than 0, so the later check passes only if the inner Drain really
  // returned 0.
  size_t nested = 99;
  MainThreadQueue::Post([&] {
    MainThreadQueue::Post([&] { ran.push_back(3); });
    nested = MainThreadQueue::Drain();
    ran.push_back(1);
  });
  MainThreadQueue::Post([&] { ran.push_back(2); });

  EXPECT_EQ(MainThreadQueue::Drain(), 2u);
  EXPECT_EQ(nested, 0u);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace engine
