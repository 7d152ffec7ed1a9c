// [MessageProcesser] [LuaMessage] the hand-over of received messages to "NetMessageMgr.Process" on the
// main thread.
#include "framework/net/MessageProcesser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "MessageQueueSupport.h"
#include "framework/net/LuaMessage.h"

namespace {

using test::Delivered;
using test::Raw;

// Queues messages through the MessageProcesser singleton and reads back what one Update delivered.
// The base SetUp exports HostRecord but binds no handler, so a test picks BindRecorder, a script
// of its own or no handler at all before its first Drain.
class MessageProcesserTest : public test::MessageQueueTest {
 protected:
  // Static, so the worker thread's lambda can call it without capturing the fixture. It just
  // queues: m_delivered stays empty until Drain runs Update.
  static void Add(int type, const std::string& payload) {
    MessageProcesser::Instance().AddMessage(LuaMessage(type, Raw(payload)));
  }
};

TEST_F(MessageProcesserTest, MessagesFromAWorkerArriveInOrderInTheNextDrain) {
  BindRecorder();
  std::thread worker([] {
    Add(1, "a");
    // The explicit length 3 keeps the zero byte and the c behind it; built from the bare literal,
    // the string would end after "b".
    Add(2, std::string("b\0c", 3));
    Add(3, "");
  });
  // Joined before the drain, so all three messages are in the queue when the single Update begins
  // and the expected list does not depend on timing.
  worker.join();
  EXPECT_EQ(Drain(), (std::vector<Delivered>{{1, "a"}, {2, std::string("b\0c", 3)}, {3, ""}}));
  // Drain clears the record before it updates, so an empty result here means the first drain left
  // nothing queued.
  EXPECT_EQ(Drain(), std::vector<Delivered>());
}

TEST_F(MessageProcesserTest, FailingHandlerIsLoggedAndTheOthersStillRun) {
  // The body runs ahead of HostRecord in the same function, so the error for type 2 also skips its
  // record: 1 and 3 remain.
  BindRecorder("if t == 2 then error('bad payload') end");
  Add(1, "x");
  Add(2, "y");
  Add(3, "z");
  EXPECT_EQ(Drain(), (std::vector<Delivered>{{1, "x"}, {3, "z"}}));
  // Lua's error() puts the chunk position before its text, so the fixed front of the line and "bad
  // payload" are looked for separately.
  EXPECT_EQ(log().Count(engine::LogType::Error, "msg处理遇到错误，msgtype = 2   错误内容  ：  "), 1u);
  EXPECT_EQ(log().Count(engine::LogType::Error, "bad payload"), 1u);
}

TEST_F(MessageProcesserTest, UnboundHandlerDropsEachMessageWithOneLine) {
  Add(1, "x");
  Add(2, "y");
  EXPECT_EQ(Drain(), std::vector<Delivered>());
  EXPECT_EQ(log().Count(engine::LogType::Error, "LuaMessage Action is Null"), 2u);
  // Bound later, the next message finds the handler without a new InitAction.
  env().DoString("NetMessageMgr = { Process = function(t, s) HostRecord(t, s) end }");
  Add(3, "z");
  // Just z arrives: x and y were dropped by the earlier drain, not kept until a handler appeared.
  EXPECT_EQ(Drain(), (std::vector<Delivered>{{3, "z"}}));
}

TEST_F(MessageProcesserTest, NonFunctionAtThePathBindsNothing) {
  env().DoString("NetMessageMgr = { Process = 5 }");
  LuaMessage::InitAction();
  EXPECT_TRUE(LuaMessage::action.IsNil());
}

TEST_F(MessageProcesserTest, HandlerThatQueuesSeesItsMessageInTheSameDrain) {
  // HostQueue adds from inside a handler: a drain that held the list's lock would deadlock here.
  env().ExportFunction("HostQueue", [](int type) { Add(type, "queued"); });
  BindRecorder("if t == 1 then HostQueue(9) end");
  Add(1, "first");
  Add(2, "second");
  // 9 is queued while 1 is being handled, yet comes after 2, which was already waiting.
  EXPECT_EQ(Drain(), (std::vector<Delivered>{{1, "first"}, {2, "second"}, {9, "queued"}}));
}

// A typed message that reports to the same record, so the order of the two roads shows.
class RecordingMessage : public NetWorkMessage::MessageBase {
 public:
  // Holds a reference to the fixture's m_delivered. Drain clears that vector in place, so the
  // reference stays good.
  RecordingMessage(std::vector<test::Delivered>& record, bool fail) : m_record(record), m_fail(fail) {}
  void process() override {
    // Throws before the record is written, so a failing message shows up in the log and in its
    // release count, not in the deliveries.
    if (m_fail) throw std::runtime_error("typed failure");
    m_record.push_back(Delivered{-1, "typed"});
  }
  void Create(std::span<const std::uint8_t>) override {}
  // A count instead of a flag, so a second release would fail the test too.
  void Release() override { ++released; }
  std::string ClassName() const override { return "NetWorkMessage.Recording"; }
  int released = 0;

 private:
  std::vector<test::Delivered>& m_record;
  bool m_fail;
};

TEST_F(MessageProcesserTest, TypedMessagesRunBeforeScriptMessagesAndAreReleased) {
  BindRecorder();
  auto typed = std::make_shared<RecordingMessage>(m_delivered, false);
  auto failing = std::make_shared<RecordingMessage>(m_delivered, true);
  // The script message is queued first and still expected second, so the order comes from the kind
  // of message, not from arrival.
  Add(1, "lua");
  MessageProcesser::Instance().AddMessage(typed);
  MessageProcesser::Instance().AddMessage(failing);
  // An empty pointer must neither add a delivery nor keep the drain from reaching the script
  // message.
  MessageProcesser::Instance().AddMessage(std::shared_ptr<NetWorkMessage::MessageBase>());
  EXPECT_EQ(Drain(), (std::vector<Delivered>{{-1, "typed"}, {1, "lua"}}));
  EXPECT_EQ(typed->released, 1);
  EXPECT_EQ(failing->released, 1) << "a message whose handler failed never went back to its maker";
  EXPECT_EQ(log().Count(engine::LogType::Error, "msgtype = NetWorkMessage.Recording   错误内容  ：  typed failure"),
            1u);
}

}  // namespace
