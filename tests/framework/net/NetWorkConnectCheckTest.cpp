// [NetWorkConnectCheck] Reachability changes reported once each with their code and text, whatever the
// subscribers do; the event's handlers added and removed from other threads while it is raised; and
// [NetworkCheck] its second run of the action queue.
#include "framework/net/NetWorkConnectCheck.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "framework/core/ActionList.h"
#include "framework/net/NetworkCheck.h"
#include "support/PlayerFixture.h"

namespace {

using engine::Application;
using R = engine::NetworkReachability;

class NetWorkConnectCheckTest : public test::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    Application::SetInternetReachability(R::ReachableViaLocalAreaNetwork);
  }
  void TearDown() override {
    PlayerFixture::TearDown();
    Application::SetInternetReachability(R::ReachableViaLocalAreaNetwork);
  }

  // The behaviour, started (its Start runs before the first frame's updates) in state `from`.
  NetWorkConnectCheck& Started(R from) {
    Application::SetInternetReachability(from);
    NetWorkConnectCheck* check = NetWorkConnectCheck::Instance();
    player().RunFrame(0.02f);
    return *check;
  }

  std::size_t Lines(std::string_view text) {
    std::size_t count = 0;
    for (const auto& line : log().Lines())
      if (line.type == engine::LogType::Error && line.text == text) ++count;
    return count;
  }
};

struct ChangeCase {
  R from;
  R to;
  int code;
  const char* text;
};

TEST_F(NetWorkConnectCheckTest, EachChangeIsLoggedAndRaisedOnceWithItsCode) {
  const ChangeCase cases[] = {
      {R::NotReachable, R::ReachableViaCarrierDataNetwork, 1, "已连接移动网络"},
      {R::NotReachable, R::ReachableViaLocalAreaNetwork, 2, "已连接局域网"},
      {R::ReachableViaCarrierDataNetwork, R::NotReachable, 3, "已断开网络"},
      {R::ReachableViaLocalAreaNetwork, R::NotReachable, 3, "已断开网络"},
      {R::ReachableViaLocalAreaNetwork, R::ReachableViaCarrierDataNetwork, 4, "已从wifi切换到流量"},
      {R::ReachableViaCarrierDataNetwork, R::ReachableViaLocalAreaNetwork, 5, "已从流量切换到wifi"},
  };
  for (const ChangeCase& c : cases) {
    RestartPlayer();
    log().Clear();
    NetWorkConnectCheck& check = Started(c.from);
    EXPECT_EQ(Lines("初始化获得网络状态:" + std::string(engine::NetworkReachabilityName(c.from))), 1u) << c.code;
    std::vector<int> codes;
    check.onNetWorkConnectChange->Add([&codes](int code) { codes.push_back(code); });
    player().RunFrames(2, 0.02f);
    EXPECT_TRUE(codes.empty()) << "nothing changed yet";
    Application::SetInternetReachability(c.to);
    player().RunFrames(3, 0.02f);
    EXPECT_EQ(codes, std::vector<int>{c.code}) << c.text;
    EXPECT_EQ(Lines(c.text), 1u) << c.text;
    EXPECT_EQ(check.currentReachability, c.to);
  }
}

TEST_F(NetWorkConnectCheckTest, AChangeWithoutSubscribersIsLoggedOnce) {
  Started(R::ReachableViaCarrierDataNetwork);
  Application::SetInternetReachability(R::ReachableViaLocalAreaNetwork);
  player().RunFrames(4, 0.02f);
  EXPECT_EQ(Lines("已从流量切换到wifi"), 1u);
}

// The new state is stored before anyone hears of it, and a handler's error is its own: the others still
// run, and the change is not reported again on the next frames.
TEST_F(NetWorkConnectCheckTest, AFailingSubscriberIsLoggedAndTheChangeIsStillReportedOnce) {
  NetWorkConnectCheck& check = Started(R::ReachableViaLocalAreaNetwork);
  int later = 0;
  check.onNetWorkConnectChange->Add([](int) { throw std::runtime_error("boom"); });
  check.onNetWorkConnectChange->Add([&later](int code) { later += code; });
  Application::SetInternetReachability(R::NotReachable);
  player().RunFrames(3, 0.02f);
  EXPECT_EQ(ErrorCount("action run error, eventName is onNetWorkConnectChangeex is boom"), 1u);
  EXPECT_EQ(later, 3);
  EXPECT_EQ(Lines("已断开网络"), 1u);
  EXPECT_EQ(check.currentReachability, R::NotReachable);
}

// A raise calls the handlers there were when it began: one that removes itself is still called then,
// one it adds waits for the next change.
TEST_F(NetWorkConnectCheckTest, HandlersChangedDuringARaiseCountFromTheNextOne) {
  NetWorkConnectCheck& check = Started(R::ReachableViaLocalAreaNetwork);
  NetWorkConnectChangeEvent& event = *check.onNetWorkConnectChange;
  std::vector<std::string> calls;
  NetWorkConnectChangeEvent::HandlerId self = 0;
  self = event.Add([&](int code) {
    calls.push_back("self " + std::to_string(code));
    event.Remove(self);
    event.Add([&](int next) { calls.push_back("added " + std::to_string(next)); });
  });
  Application::SetInternetReachability(R::ReachableViaCarrierDataNetwork);
  player().RunFrame(0.02f);
  Application::SetInternetReachability(R::ReachableViaLocalAreaNetwork);
  player().RunFrame(0.02f);
  EXPECT_EQ(calls, (std::vector<std::string>{"self 4", "added 5"}));
}

// Other threads add and remove handlers of their own while the main thread raises changes: a handler
// that stays subscribed throughout hears every change once.
TEST_F(NetWorkConnectCheckTest, HandlersComeAndGoFromOtherThreadsWhileChangesAreRaised) {
  NetWorkConnectCheck& check = Started(R::ReachableViaLocalAreaNetwork);
  const std::shared_ptr<NetWorkConnectChangeEvent> event = check.onNetWorkConnectChange;
  int heard = 0;
  event->Add([&heard](int) { ++heard; });
  std::atomic<bool> stop{false};
  std::atomic<int> transient{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t) {
    threads.emplace_back([&] {
      while (!stop.load()) {
        const auto id = event->Add([&transient](int) { ++transient; });
        event->Remove(id);
      }
    });
  }
  int changes = 0;
  for (int i = 0; i < 200; ++i) {
    Application::SetInternetReachability(i % 2 == 0 ? R::ReachableViaCarrierDataNetwork
                                                    : R::ReachableViaLocalAreaNetwork);
    player().RunFrame(0.02f);
    ++changes;
  }
  stop = true;
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(heard, changes);
  EXPECT_EQ(event->Count(), 1u);
}

TEST_F(NetWorkConnectCheckTest, NetworkCheckRunsTheActionQueueEachFrame) {
  NetworkCheck* check = NetworkCheck::Instance();
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->gameObject()->name(), "NetworkCheck");
  int runs = 0;
  ActionList::Instance().Add([&runs] { ++runs; });
  player().RunFrame(0.02f);
  EXPECT_EQ(runs, 1);
  Application::SetInternetReachability(R::NotReachable);
  EXPECT_EQ(check->InternetReachability(), R::NotReachable);
}

}  // namespace
