#include "framework/core/EventControler.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Object.h"

namespace {

enum class Signal { Connected = 0, Lost = 7 };
enum class NamedSignal { Ready = 3 };

}  // namespace

// The way a channel with named events gives its keys their names.
template <>
struct GameCommon::EventKeyName<NamedSignal> {
  static std::string Name(NamedSignal) { return "Ready"; }
};

namespace {

using GameCommon::EventControler;

class EventControlerTest : public ::testing::Test {
 protected:
  size_t Errors(std::string_view fragment) const { return m_log.Count(engine::LogType::Error, fragment); }

  EventControler<Signal> m_events;
  engine::LogCapture m_log;
};

TEST_F(EventControlerTest, ThrowingHandlerIsLoggedOnceAndTheNextStillRuns) {
  bool secondRan = false;
  m_events.AddEvent(Signal::Lost, [] { throw std::runtime_error("boom"); });
  m_events.AddEvent(Signal::Lost, [&] { secondRan = true; });

  m_events.OnEvent(Signal::Lost);

  EXPECT_TRUE(secondRan);
  EXPECT_EQ(Errors("action run error, eventName is 7ex is boom"), 1u);
  EXPECT_EQ(m_log.Lines().size(), 1u);
}

TEST_F(EventControlerTest, HandlersRunInRegistrationOrderWithTheArguments) {
  std::vector<std::string> calls;
  m_events.AddEvent<int, std::string>(Signal::Connected,
                                      [&](int n, std::string s) { calls.push_back("a" + std::to_string(n) + s); });
  m_events.AddEvent<int, std::string>(Signal::Connected,
                                      [&](int n, std::string s) { calls.push_back("b" + std::to_string(n) + s); });

  m_events.OnEvent<int, std::string>(Signal::Connected, 4, "x");

  EXPECT_EQ(calls, (std::vector<std::string>{"a4x", "b4x"}));
}

// Every arity refuses a handler that does not fit the key's, the same way, and leaves the key as it was.
TEST_F(EventControlerTest, AddingAnotherSignatureThrowsForEveryArityAndKeepsTheKey) {
  struct Case {
    const char* name;
    std::function<void(EventControler<Signal>&)> addMismatch;
  };
  const std::vector<Case> cases = {
      {"none", [](auto& e) { e.AddEvent(Signal::Lost, [] {}); }},
      {"one", [](auto& e) { e.template AddEvent<float>(Signal::Lost, [](float) {}); }},
      {"two", [](auto& e) { e.template AddEvent<int, int>(Signal::Lost, [](int, int) {}); }},
      {"three", [](auto& e) { e.template AddEvent<int, int, int>(Signal::Lost, [](int, int, int) {}); }},
      {"four", [](auto& e) { e.template AddEvent<int, int, int, int>(Signal::Lost, [](int, int, int, int) {}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EventControler<Signal> events;
    int calls = 0;
    events.AddEvent<int>(Signal::Lost, [&](int) { ++calls; });

    EXPECT_THROW(c.addMismatch(events), std::invalid_argument);

    events.OnEvent<int>(Signal::Lost, 1);
    EXPECT_EQ(calls, 1);
  }
}

TEST_F(EventControlerTest, RaiseWithOtherArgumentsSkipsSilently) {
  int calls = 0;
  m_events.AddEvent<int>(Signal::Lost, [&](int) { ++calls; });

  m_events.OnEvent(Signal::Lost);
  m_events.OnEvent<std::string>(Signal::Lost, "text");
  m_events.OnEvent(Signal::Connected);

  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(m_log.Lines().empty());
}

TEST_F(EventControlerTest, RemovingTheOnlyHandlerLeavesAnEmptyKeyThatTakesAnySignature) {
  int calls = 0;
  const auto id = m_events.AddEvent(Signal::Lost, [&] { ++calls; });

  EXPECT_TRUE(m_events.RemoveEvent(Signal::Lost, id));
  m_events.OnEvent(Signal::Lost);
  EXPECT_EQ(calls, 0);

  EXPECT_NO_THROW(m_events.AddEvent<int>(Signal::Lost, [&](int) { ++calls; }));
  m_events.OnEvent<int>(Signal::Lost, 0);
  EXPECT_EQ(calls, 1);
}

TEST_F(EventControlerTest, RemoveEventRemovesOnlyTheNamedRegistration) {
  std::vector<int> calls;
  auto record = [&](int tag) { return [&calls, tag] { calls.push_back(tag); }; };
  m_events.AddEvent(Signal::Lost, record(1));
  const auto second = m_events.AddEvent(Signal::Lost, record(2));
  m_events.AddEvent(Signal::Lost, record(3));

  EXPECT_FALSE(m_events.RemoveEvent(Signal::Connected, second));
  EXPECT_TRUE(m_events.RemoveEvent(Signal::Lost, second));
  EXPECT_FALSE(m_events.RemoveEvent(Signal::Lost, second));
  m_events.OnEvent(Signal::Lost);

  EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST_F(EventControlerTest, ChangesMadeDuringARaiseCountFromTheNextRaise) {
  std::vector<std::string> calls;
  EventControler<Signal>::HandlerId self = 0;
  self = m_events.AddEvent(Signal::Lost, [&] {
    calls.push_back("self");
    m_events.RemoveEvent(Signal::Lost, self);
    m_events.AddEvent(Signal::Lost, [&] { calls.push_back("added"); });
  });
  m_events.AddEvent(Signal::Lost, [&] { calls.push_back("other"); });

  m_events.OnEvent(Signal::Lost);
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "other"}));

  calls.clear();
  m_events.OnEvent(Signal::Lost);
  EXPECT_EQ(calls, (std::vector<std::string>{"other", "added"}));
}

TEST_F(EventControlerTest, ClearDropsEveryKey) {
  int calls = 0;
  m_events.AddEvent(Signal::Lost, [&] { ++calls; });
  m_events.AddEvent(Signal::Connected, [&] { ++calls; });

  m_events.Clear();
  m_events.OnEvent(Signal::Lost);
  m_events.OnEvent(Signal::Connected);

  EXPECT_EQ(calls, 0);
}

// A handler whose owner is gone has no target: zero to three arguments skip it with a line, four call it.
TEST_F(EventControlerTest, HandlerWhoseOwnerIsGoneIsSkippedBelowFourArguments) {
  struct Case {
    int arity;
    size_t expectedCalls;
  };
  for (const Case c : {Case{0, 0}, Case{1, 0}, Case{2, 0}, Case{3, 0}, Case{4, 1}}) {
    SCOPED_TRACE(c.arity);
    m_log.Clear();
    EventControler<Signal> events;
    size_t calls = 0;
    auto owner = std::make_unique<engine::Object>("owner");
    const engine::Ref<engine::Object> ownerRef(owner.get());
    switch (c.arity) {
      case 0:
        events.AddEvent(
            Signal::Lost, [&] { ++calls; }, ownerRef);
        break;
      case 1:
        events.AddEvent<int>(
            Signal::Lost, [&](int) { ++calls; }, ownerRef);
        break;
      case 2:
        events.AddEvent<int, int>(
            Signal::Lost, [&](int, int) { ++calls; }, ownerRef);
        break;
      case 3:
        events.AddEvent<int, int, int>(
            Signal::Lost, [&](int, int, int) { ++calls; }, ownerRef);
        break;
      case 4:
        events.AddEvent<int, int, int, int>(
            Signal::Lost, [&](int, int, int, int) { ++calls; }, ownerRef);
        break;
    }
    owner.reset();

    switch (c.arity) {
      case 0: events.OnEvent(Signal::Lost); break;
      case 1: events.OnEvent<int>(Signal::Lost, 1); break;
      case 2: events.OnEvent<int, int>(Signal::Lost, 1, 2); break;
      case 3: events.OnEvent<int, int, int>(Signal::Lost, 1, 2, 3); break;
      case 4: events.OnEvent<int, int, int, int>(Signal::Lost, 1, 2, 3, 4); break;
    }

    EXPECT_EQ(calls, c.expectedCalls);
    EXPECT_EQ(Errors("gateList[i].Target == null, eventName is 7"), 1u - c.expectedCalls);
  }
}

TEST_F(EventControlerTest, HandlerWithALiveOwnerOrNoneIsCalled) {
  int calls = 0;
  engine::Object owner("owner");
  m_events.AddEvent(
      Signal::Lost, [&] { ++calls; }, engine::Ref<engine::Object>(&owner));
  m_events.AddEvent(Signal::Lost, [&] { ++calls; });

  m_events.OnEvent(Signal::Lost);

  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(m_log.Lines().empty());
}

TEST_F(EventControlerTest, KeysShowTheirCustomisedNameOrTheirOwnText) {
  EventControler<NamedSignal> named;
  named.AddEvent(NamedSignal::Ready, [] { throw std::runtime_error("x"); });
  named.OnEvent(NamedSignal::Ready);
  EXPECT_EQ(Errors("action run error, eventName is Readyex is x"), 1u);

  EventControler<std::string> texts;
  texts.AddEvent(std::string("login"), [] { throw std::runtime_error("y"); });
  texts.OnEvent(std::string("login"));
  EXPECT_EQ(Errors("action run error, eventName is loginex is y"), 1u);

  EventControler<int> numbers;
  numbers.AddEvent(12, [] { throw 3; });
  numbers.OnEvent(12);
  EXPECT_EQ(Errors("action run error, eventName is 12ex is unknown exception"), 1u);
}

}  // namespace
