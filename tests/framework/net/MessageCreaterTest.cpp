// [MessageCreater] the frame splitter: received bytes in, messages on the queue out, whatever the read
// boundaries, and a stop at the first length no frame can have.
#include "framework/net/MessageCreater.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "MessageQueueSupport.h"
#include "framework/core/DebugHelper.h"

namespace {

using NetWork::MessageCreater;
using test::Bytes;
using test::Delivered;
using test::Raw;

std::string Frame(int type, const std::string& payload) {
  const int length = static_cast<int>(payload.size()) + 4;
  return Bytes({length & 0xFF, length >> 8, type & 0xFF, type >> 8}) + payload;
}

class MessageCreaterTest : public test::MessageQueueTest {
 protected:
  void SetUp() override {
    MessageQueueTest::SetUp();
    BindRecorder();
    m_creater.Init();
  }

  // Appends each piece and runs a pass after it, as the worker does once per cycle.
  bool Feed(const std::vector<std::string>& pieces) {
    bool sound = true;
    for (const std::string& piece : pieces) {
      m_creater.AddMessage(Raw(piece));
      sound = m_creater.Work() && sound;
    }
    return sound;
  }

  MessageCreater m_creater;
};

struct SplitCase {
  const char* name;
  std::vector<std::string> pieces;  // one append and one pass each
  std::vector<Delivered> messages;
  int held;
};

TEST_F(MessageCreaterTest, CutsFramesWhateverTheReadBoundaries) {
  const std::string three = Frame(1, "ab") + Frame(2, "cde") + Frame(3, "");
  const SplitCase cases[] = {
      {"one frame", {Bytes({6, 0, 1, 0, 0xAA, 0xBB})}, {{1, Bytes({0xAA, 0xBB})}}, 0},
      {"two and a half, then the rest", {three.substr(0, 15), three.substr(15)}, {{1, "ab"}, {2, "cde"}, {3, ""}}, 0},
      {"first byte of a length field", {Bytes({6})}, {}, 1},
      {"length beyond the held bytes", {Bytes({8, 0, 1, 0})}, {}, 4},
      {"empty frame gives nothing", {Bytes({2, 0})}, {}, 0},
      {"type without payload", {Bytes({4, 0, 7, 0})}, {{7, ""}}, 0},
      {"an empty frame between two", {Frame(1, "x") + Bytes({2, 0}) + Frame(2, "y")}, {{1, "x"}, {2, "y"}}, 0},
      {"a whole frame and a lone byte", {Frame(9, "zz") + Bytes({5})}, {{9, "zz"}}, 1},
      {"types are 16 bits, little-endian", {Frame(0xBEEF, "q")}, {{0xBEEF, "q"}}, 0},
  };
  for (const SplitCase& c : cases) {
    m_creater.Init();
    EXPECT_TRUE(Feed(c.pieces)) << c.name;
    EXPECT_EQ(Drain(), c.messages) << c.name;
    EXPECT_EQ(m_creater.MessageLength(), c.held) << c.name;
  }
}

TEST_F(MessageCreaterTest, OneByteAtATimeGivesTheSameMessagesInOrder) {
  const std::string stream = Frame(1, "first") + Bytes({2, 0}) + Frame(2, "") + Frame(3, std::string(300, 'p'));
  std::vector<std::string> pieces;
  for (char c : stream) pieces.push_back(std::string(1, c));
  EXPECT_TRUE(Feed(pieces));
  EXPECT_EQ(Drain(), (std::vector<Delivered>{{1, "first"}, {2, ""}, {3, std::string(300, 'p')}}));
  EXPECT_EQ(m_creater.MessageLength(), 0);
}

TEST_F(MessageCreaterTest, LargestFrameIsCutWholeAlsoWhenItsTailWaitsAPass) {
  const std::string largest = Frame(5, std::string(MessageCreater::kMaxFrameLength - 4, 'L'));
  ASSERT_EQ(largest.size(), 40962u);
  // Whole in one append.
  EXPECT_TRUE(Feed({largest}));
  EXPECT_EQ(Drain(), (std::vector<Delivered>{{5, largest.substr(4)}}));

  // Behind a small frame, all but its last byte: the tail left to move is one byte longer than a
  // frame's type and payload.
  m_creater.Init();
  const std::string stream = Frame(1, "a") + largest;
  EXPECT_TRUE(Feed({stream.substr(0, stream.size() - 1)}));
  EXPECT_EQ(m_creater.MessageLength(), 40961);
  EXPECT_TRUE(Feed({stream.substr(stream.size() - 1)}));
  EXPECT_EQ(Drain(), (std::vector<Delivered>{{1, "a"}, {5, largest.substr(4)}}));
}

TEST_F(MessageCreaterTest, InvalidLengthStopsTheStreamAndIsReported) {
  const int lengths[] = {0, 1, 3, MessageCreater::kMaxFrameLength + 1, 0xFFFF};
  for (int length : lengths) {
    m_creater.Init();
    log().Clear();
    const std::string bad = Bytes({length & 0xFF, length >> 8, 1, 0, 'x', 'x'});
    EXPECT_FALSE(Feed({Frame(1, "ok") + bad})) << length;
    EXPECT_TRUE(m_creater.HasProtocolError()) << length;
    // The frame before it still arrives; nothing after it is cut.
    EXPECT_EQ(Drain(), (std::vector<Delivered>{{1, "ok"}})) << length;
    EXPECT_EQ(
        log().Count(engine::LogType::Error, "invalid frame length " + std::to_string(length) + " at stream offset 6"),
        1u)
        << length;
    // Later bytes are not taken: the owner closes the connection.
    EXPECT_FALSE(Feed({Frame(2, "late")})) << length;
    EXPECT_EQ(Drain(), std::vector<Delivered>()) << length;
  }
  // A new connection starts sound.
  m_creater.Init();
  EXPECT_TRUE(Feed({Frame(3, "again")}));
  EXPECT_EQ(Drain(), (std::vector<Delivered>{{3, "again"}}));
}

TEST_F(MessageCreaterTest, StreamOffsetCountsEveryEarlierPass) {
  EXPECT_TRUE(Feed({Frame(1, "abcd"), Frame(2, "ef")}));
  EXPECT_FALSE(Feed({Bytes({0, 0})}));
  EXPECT_EQ(log().Count(engine::LogType::Error, "invalid frame length 0 at stream offset 14"), 1u);
}

TEST_F(MessageCreaterTest, AppendsThatDoNotFitAreRefusedWhole) {
  std::vector<std::uint8_t> big(MessageCreater::kReceiveBufferSize, 0);
  // Held bytes of a partial frame, then an append one byte too many.
  m_creater.AddMessage(Raw(Bytes({8, 0})));
  EXPECT_EQ(m_creater.FreeRoom(), MessageCreater::kReceiveBufferSize - 2);
  EXPECT_THROW(m_creater.AddMessage(big, m_creater.FreeRoom() + 1), std::length_error);
  EXPECT_EQ(m_creater.MessageLength(), 2);
  EXPECT_THROW(m_creater.AddMessage(big, -1), std::invalid_argument);
  EXPECT_THROW(m_creater.AddMessage(Raw("abc"), 4), std::invalid_argument);
  EXPECT_EQ(m_creater.MessageLength(), 2);

  MessageCreater uninitialised;
  EXPECT_EQ(uninitialised.FreeRoom(), 0);
  EXPECT_THROW(uninitialised.AddMessage(Raw("ab")), std::length_error);
  EXPECT_TRUE(uninitialised.Work());
}

TEST_F(MessageCreaterTest, TailLineNamesConsumedAndRemainingCounts) {
  const bool previous = GameCommon::DebugTools::DebugHelper::m_debug;
  GameCommon::DebugTools::DebugHelper::m_debug = true;
  EXPECT_TRUE(Feed({Frame(1, "ab") + Bytes({9, 0, 1})}));
  GameCommon::DebugTools::DebugHelper::m_debug = previous;
  EXPECT_TRUE(log().Contains("处理数据 长度 6有多余数据3"));
  EXPECT_EQ(m_creater.MessageLength(), 3);
}

TEST_F(MessageCreaterTest, TypedRoadWithoutClassesDropsWithTheUndefinedTypeLine) {
  EXPECT_TRUE(m_creater.m_MessageClassNameTable.empty());
  const std::vector<std::uint8_t> payload = Raw("abc");
  m_creater.ParseMessage(77, std::span<const std::uint8_t>(payload));
  EXPECT_EQ(log().Count(engine::LogType::Error, "获得了客户端未定义的数据 ， MsgType 是 77"), 1u);
  EXPECT_EQ(Drain(), std::vector<Delivered>());
  // The script road queues at once.
  m_creater.ParseMessage(8, Raw("xy"));
  EXPECT_EQ(Drain(), (std::vector<Delivered>{{8, "xy"}}));
}

}  // namespace
