/*
 * Checks a queue that threads post work to and one caller drains with Update. Plain actions all
 * run, while a pair of action and argument is posted under a key and collapses with later posts of
 * that key until it has run. A drain runs the plain actions first, including those added
 * meanwhile, and then the pairs; an exception leaves Update and keeps whatever has not run yet.
 * The login and game server actions sit in slots outside the queue and run only through their own
 * Exe calls.
 */
#include "framework/core/ActionList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Owners whose addresses key the posted pairs.
int g_progress = 0;
// Only the addresses of these two are used; their values are never read.
int g_reconnect = 0;

// Serves both as input and as the record of a call, so what was posted and what ran can be
// compared field by field.
struct Post {
  ActionKey key;
  int argument;
};

struct CollapseCase {
  const char* name;
  std::vector<Post> posts;
  std::vector<Post> expectedCalls;
};

class ActionListCollapse : public ::testing::TestWithParam<CollapseCase> {};

TEST_P(ActionListCollapse, OneDrainCallsEachKeyOnceWithItsFirstArgument) {
  ActionList list;
  std::vector<Post> calls;
  for (const Post& post : GetParam().posts) {
    // Copied for the callback, which runs in Update, when the loop and its `post` are gone.
    const ActionKey key = post.key;
    list.Add<int>(
        key,
        [&calls, key](int value) {
          calls.push_back(Post{key, value});
        },
        post.argument);
  }
  list.Update();
  // Has to stop the test on a mismatch, since the loop below indexes expectedCalls by the size of
  // `calls`.
  ASSERT_EQ(calls.size(), GetParam().expectedCalls.size());
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].key, GetParam().expectedCalls[i].key) << "call " << i;
    EXPECT_EQ(calls[i].argument, GetParam().expectedCalls[i].argument) << "call " << i;
  }
}

// A repeated key keeps both its first argument and its first place: reconnect 10, progress 1,
// reconnect 20, progress 2 ends as reconnect 10, progress 1. The slot number is part of the key,
// so slots 0 and 1 of one owner do not collapse. The last argument makes test names from the case
// names, which must therefore be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActionListCollapse,
    ::testing::Values(
        CollapseCase{"SameKeyThreeTimes",
                     {{ActionKey(&g_progress), 1}, {ActionKey(&g_progress), 2}, {ActionKey(&g_progress), 3}},
                     {{ActionKey(&g_progress), 1}}},
        CollapseCase{"InterleavedKeysRunInOrderOfFirstPost",
                     {{ActionKey(&g_reconnect), 10},
                      {ActionKey(&g_progress), 1},
                      {ActionKey(&g_reconnect), 20},
                      {ActionKey(&g_progress), 2}},
                     {{ActionKey(&g_reconnect), 10}, {ActionKey(&g_progress), 1}}},
        CollapseCase{"SlotsOfOneOwnerAreDistinctActions",
                     {{ActionKey(&g_progress, 0), 1}, {ActionKey(&g_progress, 1), 2}, {ActionKey(&g_progress, 1), 3}},
                     {{ActionKey(&g_progress, 0), 1}, {ActionKey(&g_progress, 1), 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ActionList, KeyPostedAgainAfterADrainRunsAtTheNextDrain) {
  ActionList list;
  std::vector<int> calls;
  const ActionKey key(&g_progress);
  auto record = [&calls](int value) { calls.push_back(value); };
  list.Add<int>(key, record, 1);
  list.Update();
  // The drain has freed the key, so 2 is accepted as a first post and 3 collapses into it. The
  // third Update finds nothing left to run.
  list.Add<int>(key, record, 2);
  list.Add<int>(key, record, 3);
  list.Update();
  list.Update();
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST(ActionList, EmptyActionsAreNeverQueued) {
  ActionList list;
  std::vector<int> calls;
  const ActionKey key(&g_progress);
  list.Add(ActionList::Action());
  // Calling an empty std::function throws std::bad_function_call, so such a pair has to be dropped
  // when it is added, not when it is drained.
  list.Add<int>(key, std::function<void(int)>(), 1);
  // The empty pair must not hold the key: this one is the first real post.
  list.Add<int>(
      key, [&calls](int value) { calls.push_back(value); }, 2);
  list.Update();
  EXPECT_EQ(calls, (std::vector<int>{2}));
}

TEST(ActionList, PlainActionsQueuedDuringTheDrainRunFirstPairsQueuedDuringItWait) {
  ActionList list;
  std::vector<std::string> order;
  const ActionKey key(&g_progress);
  list.Add<std::string>(
      key,
      [&](std::string text) {
        order.push_back(text);
        list.Add([&] { order.push_back("plain queued by a pair"); });
        // Reposts the key of the pair that is running. It is accepted, so a key is released before
        // its action is called and not after.
        list.Add<std::string>(
            key, [&](std::string again) { order.push_back(again); }, "pair queued by a pair");
      },
      "pair");
  list.Add([&] {
    order.push_back("plain");
    list.Add([&] { order.push_back("plain queued by a plain"); });
  });

  // The pair was posted first but runs last. What it queues, plain or keyed, waits for the next
  // Update, so a pair that keeps reposting itself cannot hold a drain forever.
  list.Update();
  EXPECT_EQ(order, (std::vector<std::string>{"plain", "plain queued by a plain", "pair"}));
  order.clear();
  list.Update();
  EXPECT_EQ(order, (std::vector<std::string>{"plain queued by a pair", "pair queued by a pair"}));
}

// The first drain runs a and b and ends with b's exception. b is used up and does not run again; c
// was queued before b added its own action, so the second drain runs c, "queued by b", d, and only
// then the pair, which the error had kept from being reached.
TEST(ActionList, PlainErrorEndsTheDrainAndKeepsTheUnrunActionsInOrder) {
  ActionList list;
  std::vector<std::string> order;
  list.Add([&] { order.push_back("a"); });
  list.Add([&] {
    order.push_back("b");
    list.Add([&] { order.push_back("queued by b"); });
    throw std::runtime_error("b failed");
  });
  list.Add([&] { order.push_back("c"); });
  list.Add<int>(
      ActionKey(&g_progress), [&](int) { order.push_back("pair"); }, 1);

  EXPECT_THROW(list.Update(), std::runtime_error);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
  list.Add([&] { order.push_back("d"); });

  order.clear();
  list.Update();
  EXPECT_EQ(order, (std::vector<std::string>{"c", "queued by b", "d", "pair"}));
}

TEST(ActionList, PairErrorEndsTheDrainAndTheUnrunPairsKeepTheirFirstArgument) {
  ActionList list;
  std::vector<std::string> order;
  const ActionKey failing(&g_reconnect), later(&g_progress);
  auto record = [&](std::string text) { order.push_back(text); };
  list.Add<std::string>(
      failing,
      [&](std::string text) {
        order.push_back(text);
        throw std::runtime_error("failed");
      },
      "failing");
  // Not reached in the first drain, so it stays queued and goes on holding its key and its place
  // ahead of "failing again".
  list.Add<std::string>(later, record, "later first");

  EXPECT_THROW(list.Update(), std::runtime_error);
  EXPECT_EQ(order, (std::vector<std::string>{"failing"}));
  // Posted after the unrun pair: dropped. The failing key was consumed, so it is free again.
  list.Add<std::string>(later, record, "later second");
  list.Add<std::string>(failing, record, "failing again");

  order.clear();
  list.Update();
  EXPECT_EQ(order, (std::vector<std::string>{"later first", "failing again"}));
}

TEST(ActionList, GameServerRunsOnceLoginServerEveryTime) {
  ActionList list;
  int login = 0, game = 0;
  // Running a slot that has not been set must do nothing; both counters below would otherwise
  // never be reached.
  list.ExeLoginServer();
  list.ExeGameServer();
  list.SetLoginServer([&] { ++login; });
  list.SetGameServer([&] { ++game; });
  list.ExeLoginServer();
  list.ExeLoginServer();
  list.ExeGameServer();
  list.ExeGameServer();
  EXPECT_EQ(login, 2);
  EXPECT_EQ(game, 1);
}

TEST(ActionList, ServerActionsMayReplaceThemselvesWhileTheyRun) {
  ActionList list;
  std::vector<std::string> order;
  // The replacement set from inside must survive the one-shot clearing, so the slot has to be
  // emptied before the action is called. Cleared afterwards, "game 2" would be lost.
  list.SetGameServer([&] {
    order.push_back("game 1");
    list.SetGameServer([&] { order.push_back("game 2"); });
  });
  // The login slot keeps its action, so here a closure overwrites the slot it was started from and
  // must stay alive until it returns.
  list.SetLoginServer([&] {
    order.push_back("login 1");
    list.SetLoginServer([&] { order.push_back("login 2"); });
  });
  list.ExeGameServer();
  list.ExeGameServer();
  list.ExeLoginServer();
  list.ExeLoginServer();
  EXPECT_EQ(order, (std::vector<std::string>{"game 1", "game 2", "login 1", "login 2"}));
}

TEST(ActionList, ProducerThreadsLoseNoActionWhileTheMainThreadDrains) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 5000;
  ActionList list;
  // Each plain action and each pair (a key of its own) bumps its own counter; all must end at 1.
  std::vector<std::atomic<int>> plainRuns(kThreads * kPerThread);
  std::vector<std::atomic<int>> pairRuns(kThreads * kPerThread);
  std::atomic<int> finished{0};
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t) {
    producers.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        // Ids do not overlap between threads: thread 2 at i = 7 has 2 * 5000 + 7 = 10007.
        const int id = t * kPerThread + i;
        list.Add([&plainRuns, id] { plainRuns[id].fetch_add(1); });
        list.Add<int>(
            ActionKey(&pairRuns[id]), [&pairRuns](int which) { pairRuns[which].fetch_add(1); }, id);
      }
      // Counted only after the thread's last Add, so once all four are in, nothing more will be
      // posted.
      finished.fetch_add(1);
    });
  }
  while (finished.load() < kThreads) list.Update();
  for (std::thread& producer : producers) producer.join();
  // Actions may have been added after the loop's last drain began but before it saw the final
  // count; this drain collects them.
  list.Update();

  int wrongPlain = 0, wrongPair = 0;
  for (int id = 0; id < kThreads * kPerThread; ++id) {
    // Catches a lost action (0) as well as one run twice (2), and sums them up so that a failure
    // prints one number and not thousands of lines.
    wrongPlain += plainRuns[id].load() != 1;
    wrongPair += pairRuns[id].load() != 1;
  }
  EXPECT_EQ(wrongPlain, 0);
  EXPECT_EQ(wrongPair, 0);
}

}  // namespace
