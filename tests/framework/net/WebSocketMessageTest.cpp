// [WebSocketMessage] The outgoing message layout and its default check word: the CRC's standard check
// value, the messages both sides must agree on byte for byte, and the server's check of them.
#include "framework/net/WebSocketMessage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/net/ProtoCompromise.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

ProtoCompromise State(std::int32_t k1, std::int32_t k2, std::int32_t k3) {
  ProtoCompromise state;
  state.k1 = k1;
  state.k2 = k2;
  state.k3 = k3;
  return state;
}

TEST(WebSocketMessageTest, TheCrcGivesTheStandardCheckValue) {
  const std::string_view text = "123456789";
  EXPECT_EQ(WebSocketMessage::Crc16(Bytes(text.begin(), text.end())), 0x29B1);
}

struct VectorCase {
  const char* name;
  std::int32_t k1, k2, k3;
  std::uint16_t type;
  Bytes payload;
  // The same message sent this many times before.
  int sentBefore;
  Bytes message;
};

TEST(WebSocketMessageTest, MessagesMatchTheVectorsBothSidesAgreeOn) {
  const VectorCase cases[] = {
      {"from (1,1,1)", 1, 1, 1, 1, {0xAA, 0xBB, 0xCC}, 0, {0x09, 0x00, 0xC7, 0xD6, 0x01, 0x00, 0xAA, 0xBB, 0xCC}},
      {"the same again", 1, 1, 1, 1, {0xAA, 0xBB, 0xCC}, 1, {0x09, 0x00, 0xD3, 0x8E, 0x01, 0x00, 0xAA, 0xBB, 0xCC}},
      {"no payload from zeros", 0, 0, 0, 0x0102, {}, 0, {0x06, 0x00, 0xD0, 0x3B, 0x02, 0x01}},
  };
  for (const VectorCase& c : cases) {
    ProtoCompromise state = State(c.k1, c.k2, c.k3);
    for (int i = 0; i < c.sentBefore; ++i)
      WebSocketMessage::Make(state, &WebSocketMessage::DefaultCheckWord, c.type, c.payload);
    EXPECT_EQ(WebSocketMessage::Make(state, &WebSocketMessage::DefaultCheckWord, c.type, c.payload), c.message)
        << c.name;
  }
  ProtoCompromise state = State(1, 1, 1);
  WebSocketMessage::Make(state, &WebSocketMessage::DefaultCheckWord, 1, Bytes{0xAA, 0xBB, 0xCC});
  EXPECT_EQ(state.k1, 171);
  EXPECT_EQ(state.k2, 172);
  EXPECT_EQ(state.k3, 170);
}

TEST(WebSocketMessageTest, TenPayloadBytesMakeSixteenWithTheTypeInBytesFourAndFive) {
  ProtoCompromise state = State(5, 6, 7);
  const Bytes message = WebSocketMessage::Make(state, &WebSocketMessage::DefaultCheckWord, 0xBEEF, Bytes(10, 1));
  ASSERT_EQ(message.size(), 16u);
  EXPECT_EQ(message[0], 0x10);
  EXPECT_EQ(message[1], 0x00);
  EXPECT_EQ(message[4], 0xEF);
  EXPECT_EQ(message[5], 0xBE);
}

// The server's side takes what the client's side made, and nothing else: a changed byte, a wrong
// length or a message sent a second time (its state has moved on) fails, and the state steps anyway.
TEST(WebSocketMessageTest, TheCheckTakesTheMessageInTurnAndRefusesAnyOther) {
  struct CheckCase {
    const char* name;
    void (*spoil)(Bytes& message);
    bool sentTwice;
    const char* why;  // empty: accepted
  };
  const CheckCase cases[] = {
      {"as made", [](Bytes&) {}, false, ""},
      {"a payload byte changed", [](Bytes& m) { m.back() ^= 1; }, false, "check word"},
      {"the type changed", [](Bytes& m) { m[4] ^= 1; }, false, "check word"},
      {"a byte too many", [](Bytes& m) { m.push_back(0); }, false, "length field 8 in a message of 9 bytes"},
      {"shorter than a header", [](Bytes& m) { m.resize(5); }, false, "shorter than its header"},
      {"sent twice", [](Bytes&) {}, true, "check word"},
  };
  for (const CheckCase& c : cases) {
    ProtoCompromise client = State(11, 22, 33);
    ProtoCompromise server = State(11, 22, 33);
    Bytes message = WebSocketMessage::Make(client, &WebSocketMessage::DefaultCheckWord, 3, Bytes{'h', 'i'});
    c.spoil(message);
    if (c.sentTwice) WebSocketMessage::Check(server, &WebSocketMessage::DefaultCheckWord, message);
    std::string why;
    const auto checked = WebSocketMessage::Check(server, &WebSocketMessage::DefaultCheckWord, message, &why);
    if (std::string_view(c.why).empty()) {
      ASSERT_TRUE(checked) << c.name << ": " << why;
      EXPECT_EQ(checked->type, 3) << c.name;
      EXPECT_EQ(Bytes(checked->payload.begin(), checked->payload.end()), (Bytes{'h', 'i'})) << c.name;
    } else {
      EXPECT_FALSE(checked) << c.name;
      EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
    }
    if (!c.sentTwice) {
      EXPECT_EQ(server.k1, client.k1) << c.name << ": the server's state must step for every message";
    }
  }
}

}  // namespace
