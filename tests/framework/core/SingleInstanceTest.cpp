#include "framework/core/SingleInstance.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/PlayerFixture.h"
#include "support/ProcessReset.h"

namespace {

// Each test has a type of its own, whose instance the reset at the end of the case forgets, so that a
// case run again starts from none.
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

using SingleInstanceTest = test::ProcessResetTest;

TEST_F(SingleInstanceTest, ConcurrentFirstReadsConstructOnceAndShareTheInstance) {
  RacedManager::constructions = 0;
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

TEST_F(SingleInstanceTest, AThrowingConstructorReachesTheCallerAndTheNextReadRetries) {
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

TEST_F(SingleInstanceTest, DestroyMakesTheNextReadCreateANewObjectWithoutInit) {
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

// ---- The registry ----------------------------------------------------------------------------------

std::vector<std::string>& Destroyed() {
  static std::vector<std::string> names;
  return names;
}

// Records its own Destroy, as a singleton with work to do there would do it.
template <class T>
class Recorded : public SingleInstance<T> {
 public:
  void Destroy() override {
    Destroyed().push_back(T::kName);
    SingleInstance<T>::Destroy();
  }
};

class Older : public Recorded<Older> {
 public:
  static constexpr const char* kName = "older";
};
class Middle : public Recorded<Middle> {
 public:
  static constexpr const char* kName = "middle";
};
class Newer : public Recorded<Newer> {
 public:
  static constexpr const char* kName = "newer";
};

// Its Destroy reaches another singleton, which is made anew.
class Made : public Recorded<Made> {
 public:
  static constexpr const char* kName = "made";
};
class Maker : public Recorded<Maker> {
 public:
  static constexpr const char* kName = "maker";
  void Destroy() override {
    Recorded::Destroy();
    Made::Instance();
  }
};

// Makes itself again from its own Destroy while `reborn` holds.
class Phoenix : public SingleInstance<Phoenix> {
 public:
  void Destroy() override {
    SingleInstance::Destroy();
    if (reborn) Instance();
  }
  static inline bool reborn = true;
};

TEST(SingleInstanceRegistry, DestroyAllGoesNewestFirstThroughEachDestroyAndPassesOverTheForgotten) {
  SingleInstanceRegistry::DestroyAll();
  Older& older = Older::Instance();
  Middle& replaced = Middle::Instance();
  Newer::Instance();
  replaced.Destroy();
  Middle& middle = Middle::Instance();
  Destroyed().clear();

  EXPECT_EQ(SingleInstanceRegistry::DestroyAll(), 3u);
  EXPECT_EQ(Destroyed(), (std::vector<std::string>{"middle", "newer", "older"}))
      << "the replaced middle is not destroyed again";
  EXPECT_FALSE(Older::HasInstance());
  EXPECT_FALSE(Middle::HasInstance());
  EXPECT_FALSE(Newer::HasInstance());
  EXPECT_NE(&Older::Instance(), &older);
  EXPECT_NE(&Middle::Instance(), &middle);

  SingleInstanceRegistry::DestroyAll();
  Destroyed().clear();
  EXPECT_EQ(SingleInstanceRegistry::DestroyAll(), 0u);
  EXPECT_TRUE(Destroyed().empty());
}

TEST(SingleInstanceRegistry, WhatADestroyMakesGoesTooAndEndlessRemakingEndsTheCall) {
  SingleInstanceRegistry::DestroyAll();
  Maker::Instance();
  Destroyed().clear();
  EXPECT_EQ(SingleInstanceRegistry::DestroyAll(), 2u);
  EXPECT_EQ(Destroyed(), (std::vector<std::string>{"maker", "made"}));
  EXPECT_FALSE(Made::HasInstance());

  Phoenix::reborn = true;
  Phoenix::Instance();
  EXPECT_EQ(SingleInstanceRegistry::DestroyAll(), static_cast<std::size_t>(SingleInstanceRegistry::kMaxRounds));
  EXPECT_TRUE(Phoenix::HasInstance()) << "the last one made waits for the next call";
  Phoenix::reborn = false;
  EXPECT_EQ(SingleInstanceRegistry::DestroyAll(), 1u);
  EXPECT_FALSE(Phoenix::HasInstance());
}

// A singleton that holds what dies with the Player, and one that does not.
class PlayerBound : public SingleInstance<PlayerBound> {
 public:
  PlayerBound() { EndWithPlayer(); }
};
class ProcessWide : public SingleInstance<ProcessWide> {};

using SingleInstancePlayerTest = test::PlayerFixture;

TEST_F(SingleInstancePlayerTest, OneThatEndsWithThePlayerIsGoneWhenItEndsAndOthersStay) {
  PlayerBound& first = PlayerBound::Instance();
  ProcessWide& processWide = ProcessWide::Instance();
  RestartPlayer();
  EXPECT_FALSE(PlayerBound::HasInstance());
  ASSERT_TRUE(ProcessWide::HasInstance());
  EXPECT_EQ(&ProcessWide::Instance(), &processWide);

  // The next Player's instance is a new one, and ends with that Player in turn.
  EXPECT_NE(&PlayerBound::Instance(), &first);
  StopPlayer();
  EXPECT_FALSE(PlayerBound::HasInstance());
}

}  // namespace
