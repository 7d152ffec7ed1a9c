#include "framework/core/FSMMachine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Journal = std::vector<std::string>;

class RecordingState : public GameCommon::IState<Journal*> {
 public:
  explicit RecordingState(std::string name) : m_name(std::move(name)) {}

  void Enter(Journal* journal) override {
    journal->push_back(m_name + ".Enter");
    if (onEnter) onEnter();
  }
  void Update(Journal* journal) override { journal->push_back(m_name + ".Update"); }
  void Release(Journal* journal) override { journal->push_back(m_name + ".Release"); }

  std::function<void()> onEnter;

 private:
  std::string m_name;
};

using Machine = GameCommon::FSMMachine<Journal*, RecordingState>;

class FSMMachineTest : public ::testing::Test {
 protected:
  // The calls one Update makes.
  Journal Step() {
    Journal journal;
    m_machine.Update(&journal);
    return journal;
  }

  Machine m_machine;
  std::shared_ptr<RecordingState> m_a = std::make_shared<RecordingState>("a");
  std::shared_ptr<RecordingState> m_b = std::make_shared<RecordingState>("b");
  std::shared_ptr<RecordingState> m_c = std::make_shared<RecordingState>("c");
};

TEST_F(FSMMachineTest, NextStateTakesOverAtTheEndOfTheFollowingUpdate) {
  EXPECT_EQ(Step(), Journal{});

  m_machine.NextState(m_a);
  EXPECT_EQ(m_machine.GetState(), m_a);
  EXPECT_EQ(m_machine.GetNextState(), m_a);
  // No current state: entered without any Release, and not updated yet.
  EXPECT_EQ(Step(), Journal{"a.Enter"});
  EXPECT_EQ(m_machine.GetNextState(), nullptr);
  EXPECT_EQ(Step(), Journal{"a.Update"});

  m_machine.NextState(m_b);
  EXPECT_EQ(m_machine.GetState(), m_a);
  EXPECT_EQ(Step(), (Journal{"a.Update", "a.Release", "b.Enter"}));
  EXPECT_EQ(m_machine.GetState(), m_b);
  EXPECT_EQ(Step(), Journal{"b.Update"});
}

TEST_F(FSMMachineTest, OnlyTheLastOfTwoRequestsIsEntered) {
  m_machine.NextState(m_a);
  m_machine.NextState(m_b);
  EXPECT_EQ(Step(), Journal{"b.Enter"});
  EXPECT_EQ(m_machine.GetState(), m_b);
}

TEST_F(FSMMachineTest, RequestMadeWhileEnteringIsKeptForTheNextUpdate) {
  m_a->onEnter = [this] { m_machine.NextState(m_c); };
  m_machine.NextState(m_a);

  EXPECT_EQ(Step(), Journal{"a.Enter"});
  EXPECT_EQ(m_machine.GetNextState(), m_c);
  EXPECT_EQ(Step(), (Journal{"a.Update", "a.Release", "c.Enter"}));
}

}  // namespace
