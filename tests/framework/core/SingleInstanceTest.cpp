#include "framework/core/SingleInstance.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Each test has a type of its own, so every test starts from a T that was never used.
class RacedManager : public SingleInstance<RacedManager> {
 public:
  RacedManager() {
    ++constructions;
    // Widens the window in which a second reader could slip past the first test of the accessor.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  static inline std::atomic<int> constructions{0};
};

class FlakyManager : public SingleInstance<FlakyManager> {
 public:
  FlakyManager() {
    ++attempts;
    if (failNext) throw std::runtime_error("cannot start");
  }
  static inline int attempts = 0;
  static inline bool failNext = true;
};

class ReplacedManager : public SingleInstance<ReplacedManager> {
 public:
  void Init() override { ++inits; }
  static inline int inits = 0;
};

TEST(SingleInstance, ConcurrentFirstReadsConstructOnceAndShareTheInstance) {
  constexpr int kReaders = 8;
  std::atomic<int> ready{0};
  std::vector<RacedManager*> seen(kReaders, nullptr);
  std::vector<std::thread> readers;
  for (int i = 0; i < kReaders; ++i)
    readers.emplace_back([&, i] {
      ++ready;
      while (ready.load() < kReaders) std::this_thread::yield();
      seen[i] = &RacedManager::Instance();
    });
  for (auto& reader : readers) reader.join();

  EXPECT_EQ(RacedManager::constructions.load(), 1);
  for (RacedManager* instance : seen) EXPECT_EQ(instance, &RacedManager::Instance());
}

TEST(SingleInstance, AThrowingConstructorReachesTheCallerAndTheNextReadRetries) {
  if (FlakyManager::HasInstance()) FlakyManager::Instance().Destroy();
  FlakyManager::attempts = 0;
  FlakyManager::failNext = true;
  EXPECT_THROW(FlakyManager::Instance(), std::runtime_error);
  EXPECT_FALSE(FlakyManager::HasInstance());

  // The lock was released on the way out, or this read would hang.
  FlakyManager::failNext = false;
  FlakyManager& made = FlakyManager::Instance();
  EXPECT_EQ(FlakyManager::attempts, 2);
  EXPECT_EQ(&FlakyManager::Instance(), &made);
}

TEST(SingleInstance, DestroyMakesTheNextReadCreateANewObjectWithoutInit) {
  ReplacedManager& first = ReplacedManager::Instance();
  first.Destroy();
  EXPECT_FALSE(ReplacedManager::HasInstance());

  ReplacedManager& second = ReplacedManager::Instance();
  EXPECT_NE(&second, &first);
  EXPECT_EQ(&ReplacedManager::Instance(), &second);
  EXPECT_EQ(ReplacedManager::inits, 0);

  // A stale object's Destroy must not forget its successor.
  first.Destroy();
  EXPECT_EQ(&ReplacedManager::Instance(), &second);
}

}  // namespace
