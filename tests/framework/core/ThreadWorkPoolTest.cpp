#include "framework/core/ThreadWorkPool.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/core/ThreadPool.h"

namespace {

class ThreadWorkPoolTest : public ::testing::Test {
 protected:
  void TearDown() override { engine::ThreadPool::Shutdown(); }

  engine::LogCapture m_log;
};

TEST_F(ThreadWorkPoolTest, WorkWithAnObjectRunsOnAPoolThreadWithIt) {
  std::promise<std::pair<std::thread::id, std::string>> ran;
  ThreadWorkPool::AddWork(
      [&](std::any o) {
        ran.set_value({std::this_thread::get_id(), std::any_cast<std::string>(o)});
      },
      std::any(std::string("payload")));

  const auto [thread, value] = ran.get_future().get();
  EXPECT_NE(thread, std::this_thread::get_id());
  EXPECT_EQ(value, "payload");
}

TEST_F(ThreadWorkPoolTest, WorkWithoutAnArgumentRunsOnAPoolThread) {
  std::promise<std::thread::id> ran;
  ThreadWorkPool::AddWork([&] { ran.set_value(std::this_thread::get_id()); });
  EXPECT_NE(ran.get_future().get(), std::this_thread::get_id());
}

TEST_F(ThreadWorkPoolTest, EmptyCallbackIsRefusedWithAnErrorLine) {
  ThreadWorkPool::AddWork(std::function<void()>{});
  ThreadWorkPool::AddWork(std::function<void(std::any)>{}, std::any(1));
  EXPECT_EQ(m_log.Count(engine::LogType::Error, "ThreadWorkPool.AddWork: the callback is empty"), 2u);
}

}  // namespace
