// [NetWorkMessage] The typed road: the class list the splitter finds its builders in, the pooled message
// objects, decoding, queueing and their failures, and the scripts' way onto the road.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "MessageQueueSupport.h"
#include "framework/entry/Exports.h"
#include "framework/net/ClassFinder.h"
#include "framework/net/MessageBase.h"
#include "framework/net/MessageCreater.h"
#include "support/LuaSnippet.h"

namespace NetWorkMessage {

struct EchoProto {
  std::string text;
};

// Decodes its payload as text; a payload starting with '!' does not decode.
class EchoMessage : public ProcesserBase<EchoProto, EchoMessage> {
 public:
  static constexpr int ID = 7;
  static constexpr std::string_view FullName = "NetWorkMessage.EchoMessage";
  static inline std::vector<std::string>* record = nullptr;

  void Create(std::span<const std::uint8_t> stream) override {
    if (!stream.empty() && stream[0] == '!') throw std::runtime_error("bad payload");
    m_ProtoObj.text.assign(stream.begin(), stream.end());
  }
  void process() override {
    if (record) record->push_back(m_ProtoObj.text);
  }
};

// Another class under the same ID, listed later.
class LaterEchoMessage : public ProcesserBase<EchoProto, LaterEchoMessage> {
 public:
  static constexpr int ID = 7;
  static constexpr std::string_view FullName = "NetWorkMessage.LaterEchoMessage";
  void Create(std::span<const std::uint8_t>) override {}
  void process() override {}
};

}  // namespace NetWorkMessage

namespace {

using ClassFinder::ClassInfo;
using ClassFinder::Finder;
using NetWorkMessage::EchoMessage;
using test::Bytes;
using test::Raw;

class TypedMessageTest : public test::MessageQueueTest {
 protected:
  void SetUp() override {
    MessageQueueTest::SetUp();
    RegisterAllExports(env());
    BindRecorder();
    EchoMessage::record = &m_processed;
  }
  void TearDown() override {
    EchoMessage::record = nullptr;
    MessageQueueTest::TearDown();
  }

  std::string Run(const std::string& code) { return test::RunSnippet(env(), code); }

  std::vector<std::string> m_processed;
};

TEST_F(TypedMessageTest, WithoutMessageClassesTheTableIsEmptyAndEveryTypeUndefined) {
  EXPECT_EQ(Finder::GetClasses("NetWorkMessage"),
            (std::vector<std::string>{"MessageBase", "MessageBase.Builder", "MessagePool", "MessageBuilder",
                                      "ProcesserBase"}));
  Finder::Table table;
  table[3] = nullptr;
  Finder::FindClassByID("NetWorkMessage", table);
  EXPECT_TRUE(table.empty());
  NetWork::MessageCreater creater;
  creater.Init();
  EXPECT_TRUE(creater.m_MessageClassNameTable.empty());
  creater.ParseMessage(7, std::span<const std::uint8_t>(Raw("abc")));
  EXPECT_EQ(log().Count(engine::LogType::Error, "获得了客户端未定义的数据 ， MsgType 是 7"), 1u);
}

// Only concrete classes of the namespace asked for, with an ID and a builder, make the table, in list
// order: a later class with the same ID takes its place.
TEST_F(TypedMessageTest, TheTableHoldsTheConcreteClassesOfTheNamespaceByID) {
  Finder::AddMessageClass<EchoMessage>();
  Finder::AddClass(ClassInfo{"AbstractEight", "NetWorkMessage", true, 8, [] {
                               return std::shared_ptr<NetWorkMessage::MessageBase::Builder>(EchoMessage::GetBuilder());
                             }});
  Finder::AddClass(ClassInfo{"ElsewhereNine", "Elsewhere", false, 9, [] {
                               return std::shared_ptr<NetWorkMessage::MessageBase::Builder>(EchoMessage::GetBuilder());
                             }});
  Finder::AddClass(ClassInfo{"NoBuilderTen", "NetWorkMessage", false, 10, nullptr});
  Finder::FindClassByID("NetWorkMessage", *std::make_unique<Finder::Table>());
  Finder::Table table;
  Finder::FindClassByID("NetWorkMessage", table);
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table.at(7), EchoMessage::GetBuilder());
  EXPECT_EQ(log().Count(engine::LogType::Error, "NetWorkMessage.NoBuilderTen has the ID 10 but no builder"), 2u);

  Finder::AddMessageClass<NetWorkMessage::LaterEchoMessage>();
  Finder::FindClassByID("NetWorkMessage", table);
  EXPECT_EQ(table.at(7), NetWorkMessage::LaterEchoMessage::GetBuilder());
  // Listing a class again replaces it where it stood.
  Finder::AddMessageClass<EchoMessage>();
  const std::vector<std::string> names = Finder::GetClasses("NetWorkMessage");
  ASSERT_EQ(names.size(), 9u);
  EXPECT_EQ(names[5], "EchoMessage");
  EXPECT_EQ(names[8], "LaterEchoMessage");
  EXPECT_EQ(Finder::GetClasses("Elsewhere"), std::vector<std::string>{"ElsewhereNine"});
  EXPECT_EQ(Finder::GetClasses("NetWork"), (std::vector<std::string>{"MessageCreater", "SocketClientConnection"}));
}

TEST_F(TypedMessageTest, ADecodedMessageIsProcessedThenHandedOutAgainFromItsPool) {
  Finder::AddMessageClass<EchoMessage>();
  NetWork::MessageCreater creater;
  creater.Init();
  ASSERT_EQ(creater.m_MessageClassNameTable.count(7), 1u);
  creater.ParseMessage(7, std::span<const std::uint8_t>(Raw("hello")));
  MessageQueueTest::Drain();
  EXPECT_EQ(m_processed, std::vector<std::string>{"hello"});
  // Released by the queue: the next message of the class is the same object.
  const auto first = EchoMessage::GetBuilder()->Create();
  const auto again = EchoMessage::GetBuilder()->Create();
  EXPECT_NE(first, again);
  first->Release();
  first->Release();
  EXPECT_EQ(EchoMessage::GetBuilder()->Create(), first) << "a freed message is handed out again";
  EXPECT_NE(EchoMessage::GetBuilder()->Create(), first) << "a message freed twice was pooled twice";
  EXPECT_EQ(first->ClassName(), "NetWorkMessage.EchoMessage");
}

// Only the message is lost: its line, back in its pool, and the bytes the splitter holds stay.
TEST_F(TypedMessageTest, AFailedDecodeDropsOnlyThatMessage) {
  Finder::AddMessageClass<EchoMessage>();
  NetWork::MessageCreater creater;
  creater.Init();
  creater.AddMessage(Raw(Bytes({9, 0, 1})));
  ASSERT_TRUE(creater.Work());
  ASSERT_EQ(creater.MessageLength(), 3);
  const auto free = EchoMessage::GetBuilder()->Create();
  free->Release();
  creater.ParseMessage(7, std::span<const std::uint8_t>(Raw("!no")));
  EXPECT_EQ(log().Count(engine::LogType::Info,
                        "msg创建出错，msgtype = MessageBuilder<NetWorkMessage.EchoMessage>"
                        "数据长度 ： 3   错误内容  ：  bad payload"),
            1u);
  EXPECT_EQ(creater.MessageLength(), 3) << "the held bytes went with the message";
  MessageQueueTest::Drain();
  EXPECT_TRUE(m_processed.empty());
  EXPECT_EQ(EchoMessage::GetBuilder()->Create(), free) << "the failed message did not go back to its pool";
  // The held start of a frame still completes.
  creater.AddMessage(Raw(Bytes({0, 'a', 'b', 'c', 'd', 'e'})));
  ASSERT_TRUE(creater.Work());
  EXPECT_EQ(MessageQueueTest::Drain(), (std::vector<test::Delivered>{{1, "abcde"}}));
}

// The splitting threads look the table up while the exports list classes on the main thread.
TEST_F(TypedMessageTest, SplittersFindClassesWhileClassesAreListed) {
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  std::atomic<int> lookups{0};
  for (int t = 0; t < 3; ++t) {
    threads.emplace_back([&] {
      NetWork::MessageCreater creater;
      while (!stop.load()) {
        creater.Init();
        ++lookups;
      }
    });
  }
  for (int i = 0; i < 200; ++i) {
    Finder::AddMessageClass<EchoMessage>();
    RegisterNetworkClasses();
  }
  while (lookups.load() < 30) std::this_thread::yield();
  stop = true;
  for (std::thread& thread : threads) thread.join();
  Finder::Table table;
  Finder::FindClassByID("NetWorkMessage", table);
  EXPECT_EQ(table.size(), 1u);
}

TEST_F(TypedMessageTest, ScriptsTakeTheTypedRoadWithAStream) {
  Finder::AddMessageClass<EchoMessage>();
  EXPECT_EQ(Run("local s = MemoryStream('a\\0c'); s.Position = 9\n"
                "return s.Length .. ' ' .. s.Position .. ' ' .. #s:ToArray() .. ' ' .. MemoryStream().Length"),
            "3 3 3 0");
  EXPECT_EQ(Run("local c = NetWork.MessageCreater(); c:Init()\n"
                "c:ParseMessage(7, MemoryStream('typed')); c:ParseMessage(7, 'script')\n"
                "MessageProcesser.Instance:Update()\n"
                "return tostring(c.m_MessageClassNameTable[7] ~= nil)"),
            "true");
  EXPECT_EQ(m_processed, std::vector<std::string>{"typed"});
  EXPECT_EQ(m_delivered, (std::vector<test::Delivered>{{7, "script"}}));
  EXPECT_EQ(Run("local names = ClassFinder.Finder.GetClasses('NetWorkMessage')\n"
                "local builder = ClassFinder.Finder.FindClassByID('NetWorkMessage')[7]\n"
                "local m = builder:Create(); m:Create(MemoryStream('by hand'))\n"
                "MessageProcesser.Instance:AddMessage(m); MessageProcesser.Instance:Update()\n"
                "return #names .. ' ' .. names[6] .. ' ' .. builder:TypeName() .. ' ' .. m:ClassName()"),
            "6 EchoMessage MessageBuilder<NetWorkMessage.EchoMessage> NetWorkMessage.EchoMessage");
  EXPECT_EQ(m_processed, (std::vector<std::string>{"typed", "by hand"}));
}

}  // namespace
