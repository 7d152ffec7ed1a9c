/*
 * Runs work on the pool and checks how it comes back: as a task completed on the main thread, or
 * as plain posted work that reports nothing. ThreadPool::Shutdown waits for the work, and a task
 * completes later still, when MainThreadQueue::Drain runs on the main thread, so tests read a task
 * after both calls in that order. Tests of plain work read an atomic or the log right after
 * Shutdown. Pool and queue are shared by the whole process, so the fixture resets them around each
 * test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/ThreadPool.h"

namespace engine {
namespace {

// Every test ends with the pool joined and the main-thread queue empty, so nothing leaks into the next.
class ThreadPoolTest : public testing::Test {
 protected:
  void SetUp() override { MainThreadQueue::Clear(); }
  void TearDown() override {
    // Join first: work that is still running could send something to the queue after it was
    // cleared.
    ThreadPool::Shutdown();
    MainThreadQueue::Clear();
  }
  // Waits for the pool and then delivers what it sent back, as the Player's frame would.
  static void FinishPoolWork() {
    // Draining before the pool has finished would miss completions that are sent later.
    ThreadPool::Shutdown();
    MainThreadQueue::Drain();
  }
};

TEST_F(ThreadPoolTest, RunCompletesWithTheResultOnTheMainThreadDuringDrain) {
  auto mainThread = std::this_thread::get_id();
  std::thread::id workThread;
  std::thread::id handlerThread;
  auto task = ThreadPool::Run<int>([&] {
    workThread = std::this_thread::get_id();
    return 42;
  });
  // The handler cannot come too late: completion waits for the Drain below, even if the work has
  // already finished.
  task->OnCompleted([&] { handlerThread = std::this_thread::get_id(); });

  ThreadPool::Shutdown();
  EXPECT_FALSE(task->IsDone());  // done only once the main thread drains
  EXPECT_THROW(task->Result(), std::logic_error);
  MainThreadQueue::Drain();

  ASSERT_TRUE(task->IsDone());
  EXPECT_FALSE(task->Failed());
  EXPECT_EQ(task->Result(), 42);
  EXPECT_NE(workThread, mainThread);
  EXPECT_EQ(handlerThread, mainThread);
}

TEST_F(ThreadPoolTest, RunDeliversTheWorkExceptionThroughDrain) {
  auto task = ThreadPool::Run<int>([]() -> int { throw std::runtime_error("disk full"); });
  // An int has no what(), so Error() gives a fixed text, while Result() still throws the int
  // itself.
  auto voidTask = ThreadPool::Run<void>([] { throw 7; });
  FinishPoolWork();

  ASSERT_TRUE(task->IsDone());
  EXPECT_TRUE(task->Failed());
  EXPECT_EQ(task->Error(), "disk full");
  EXPECT_THROW(task->Rethrow(), std::runtime_error);
  EXPECT_THROW(task->Result(), std::runtime_error);

  ASSERT_TRUE(voidTask->IsDone());
  EXPECT_TRUE(voidTask->Failed());
  EXPECT_EQ(voidTask->Error(), "unknown exception");
  EXPECT_THROW(voidTask->Result(), int);
}

TEST_F(ThreadPoolTest, RunTakesVoidAndMoveOnlyResultsAndDeducesFromCallables) {
  std::atomic<bool> sideEffect{false};
  auto voidTask = ThreadPool::Run<void>([&] { sideEffect = true; });
  auto moveOnly = ThreadPool::Run<std::unique_ptr<int>>([] { return std::make_unique<int>(5); });
  // With no type given, the task's type comes from what the lambda returns, here std::string.
  auto deduced = ThreadPool::Run([] { return std::string("text"); });
  FinishPoolWork();

  ASSERT_TRUE(voidTask->IsDone());
  EXPECT_FALSE(voidTask->Failed());
  EXPECT_NO_THROW(voidTask->Result());
  EXPECT_TRUE(sideEffect);
  std::unique_ptr<int> owned = std::move(moveOnly->Result());
  EXPECT_EQ(*owned, 5);
  EXPECT_EQ(deduced->Result(), "text");
}

TEST_F(ThreadPoolTest, ShutdownWaitsForQueuedWork) {
  constexpr int kItems = 200;
  std::promise<void> gate;
  std::shared_future<void> opened = gate.get_future().share();
  std::atomic<int> done{0};
  // Hold every worker so that the rest is still queued when Shutdown begins.
  for (unsigned i = 0; i < ThreadPool::WorkerCount(); ++i) ThreadPool::Post([opened] { opened.wait(); });
  for (int i = 0; i < kItems; ++i) ThreadPool::Post([&done] { ++done; });
  // Shutdown blocks this thread until the held workers finish, so another thread has to open the
  // gate. Opening it after Shutdown on this thread would deadlock.
  std::thread opener([&gate] { gate.set_value(); });
  ThreadPool::Shutdown();
  opener.join();
  EXPECT_EQ(done.load(), kItems);
}

TEST_F(ThreadPoolTest, ShutdownWaitsForWorkThatQueuedWorkPosts) {
  std::atomic<int> links{0};
  // Run number 100 raises links to 100 and posts nothing more, so the chain ends at exactly 100.
  // The captured locals outlive it because Shutdown waits for links posted while it is already
  // waiting.
  std::function<void()> link = [&] {
    if (++links < 100) ThreadPool::Post(link);
  };
  ThreadPool::Post(link);
  ThreadPool::Shutdown();
  EXPECT_EQ(links.load(), 100);
}

TEST_F(ThreadPoolTest, PostAfterShutdownStartsANewPool) {
  std::atomic<int> done{0};
  ThreadPool::Post([&] { ++done; });
  ThreadPool::Shutdown();
  ThreadPool::Post([&] { ++done; });
  ThreadPool::Shutdown();
  EXPECT_EQ(done.load(), 2);
}

TEST_F(ThreadPoolTest, ExceptionEscapingPlainWorkIsLoggedAndTheWorkerCarriesOn) {
  LogCapture log;
  std::atomic<int> done{0};
  ThreadPool::Post([] { throw std::runtime_error("bad archive"); });
  ThreadPool::Post([] { throw 1; });
  ThreadPool::Post([&] { ++done; });
  ThreadPool::Shutdown();
  EXPECT_EQ(log.Count(LogType::Error, "Exception in thread-pool work: bad archive"), 1u);
  EXPECT_EQ(log.Count(LogType::Error, "Exception in thread-pool work: unknown exception"), 1u);
  EXPECT_EQ(done.load(), 1);
}

TEST_F(ThreadPoolTest, ShutdownFromAPoolThreadIsRefused) {
  LogCapture log;
  // A pool thread would have to wait for itself here. The refused call logs an error and returns,
  // which lets the outer Shutdown finish.
  ThreadPool::Post([] { ThreadPool::Shutdown(); });
  ThreadPool::Shutdown();
  EXPECT_EQ(log.Count(LogType::Error, "Shutdown called from a pool thread"), 1u);
}

}  // namespace
}  // namespace engine
