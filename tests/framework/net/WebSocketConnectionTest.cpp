// [WebSocketConnection] The transport on loopback: connecting, sending (the refusals, the order, the
// check words and the shared generator), receiving through its splitter (one table of what a server can
// do to the stream: frames split and joined across messages, a megabyte, a bad length, a close, a reset,
// a refused or stalled handshake; every frame sent before a break arrives once, in order), reconnecting,
// closing and the end with the Player.
#include "framework/net/WebSocketConnection.h"

#include <cstdint>
#include <string>
#include <vector>

#include "WebSocketFixture.h"
#include "framework/net/MessageCreater.h"
#include "framework/net/ProtoCompromise.h"

namespace {

using test::GameFrame;
using test::GameTestServer;
using test::WebSocketTestServer;
using Bytes = std::vector<std::uint8_t>;

class WebSocketConnectionTest : public test::WebSocketFixture {
 protected:
  // The server's frames: numbered, of the sizes given in turn, each its own frame bytes.
  static std::vector<Bytes> ServerFrames(std::uint32_t count, const std::vector<std::size_t>& sizes) {
    std::vector<Bytes> frames;
    for (std::uint32_t i = 0; i < count; ++i)
      frames.push_back(GameTestServer::Frame(200, Numbered(i, sizes[i % sizes.size()])));
    return frames;
  }

  void ExpectDelivered(const std::vector<Bytes>& frames) {
    ASSERT_EQ(m_received.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
      const Bytes payload(frames[i].begin() + 4, frames[i].end());
      EXPECT_EQ(m_received[i].type, 200) << "frame " << i;
      ASSERT_EQ(m_received[i].payload, payload) << "frame " << i;
    }
  }

  ProtoCompromise& Key() { return ProtoCompromise::Instance(); }
};

TEST_F(WebSocketConnectionTest, TheAddressIsWsHostColonPort) {
  EXPECT_EQ(WebSocketConnection::Address("10.0.0.1", 8080), "ws://10.0.0.1:8080");
}

TEST_F(WebSocketConnectionTest, ConnectLogsTheAddressThenOpens) {
  ConnectAndWait(m_ws);
  EXPECT_EQ(Lines(engine::LogType::Error, "ws://127.0.0.1:" + std::to_string(m_ws.Port())), 1u);
  EXPECT_EQ(Opened(), 1u);
  EXPECT_EQ(Failures(), 0u);
  EXPECT_EQ(m_ws.Connections(), 1);
}

// Nothing is opened, and the connection there is stays as it was.
TEST_F(WebSocketConnectionTest, APortOutsideTheRangeIsRefusedWithTheErrorLine) {
  ConnectAndWait(m_ws);
  for (const int port : {0, -1, 65536}) {
    Ws().Connect("127.0.0.1", port);
    EXPECT_EQ(log().Count(engine::LogType::Error,
                          "OnError连接失败,reason:port " + std::to_string(port) + " is outside 1..65535"),
              1u)
        << port;
    EXPECT_EQ(log().Count(engine::LogType::Error, "ws://127.0.0.1:" + std::to_string(port)), 0u) << port;
  }
  EXPECT_TRUE(Ws().IsConnected());
  EXPECT_TRUE(Ws().Send(Bytes{1}, 1));
  ASSERT_TRUE(test::WaitUntil([&] { return m_ws.MessageCount() == 1; }));
  EXPECT_EQ(m_ws.Connections(), 1);
  EXPECT_EQ(Closed(), 0u);
}

// A refused message leaves the generator where it was, so the server's state still matches.
TEST_F(WebSocketConnectionTest, SendIsRefusedBeforeOpenAndAboveTheLargestPayloadWithoutAStep) {
  EXPECT_FALSE(Ws().Send(Bytes{1, 2}, 3));
  EXPECT_EQ(ErrorCount("message of type 3 not sent: the connection is not open"), 1u);
  ConnectAndWait(m_ws);
  EXPECT_FALSE(Ws().ImmediatelySend(Bytes(65530, 7), 4));
  EXPECT_EQ(ErrorCount("message of type 4 not sent: its 65530 payload bytes are more than 65529"), 1u);
  EXPECT_EQ(Key().k1, 171);
  EXPECT_EQ(Key().k2, 172);
  EXPECT_EQ(Key().k3, 170);
  // The largest payload travels, its length field 0xFFFF.
  EXPECT_TRUE(Ws().Send(Bytes(65529, 7), 5));
  EXPECT_EQ(Ws().m_sendLength, 65535);
  ASSERT_TRUE(test::WaitUntil([&] { return m_ws.MessageCount() == 1; }));
  EXPECT_EQ(m_ws.BadMessages(), std::vector<std::string>());
  EXPECT_EQ(m_ws.Frames(), (std::vector<GameFrame>{{5, Bytes(65529, 7)}}));
}

// Each message steps the generator shared with the TCP scrambler once: the TCP frame after it is
// scrambled with the state after that step.
TEST_F(WebSocketConnectionTest, SendsArriveWholeInOrderAndEachStepsTheSharedGeneratorOnce) {
  ConnectAndWait(m_ws);
  EXPECT_TRUE(Ws().Send(Bytes{0xAA, 0xBB, 0xCC}, 1));
  EXPECT_TRUE(Ws().ImmediatelySend(Bytes{}, 0x0102));
  EXPECT_TRUE(Ws().Send(Bytes(10, 0x55), 9));
  EXPECT_EQ(Ws().m_sendLength, 16);
  const Bytes last = Ws().m_sendData;
  ASSERT_EQ(last.size(), 16u);
  EXPECT_EQ(last[0], 0x10);
  EXPECT_EQ(last[1], 0x00);
  EXPECT_EQ(last[4], 9);
  EXPECT_EQ(last[5], 0);
  ASSERT_TRUE(test::WaitUntil([&] { return m_ws.MessageCount() == 3; }));
  EXPECT_EQ(m_ws.BadMessages(), std::vector<std::string>());
  EXPECT_EQ(m_ws.Frames(), (std::vector<GameFrame>{{1, {0xAA, 0xBB, 0xCC}}, {0x0102, {}}, {9, Bytes(10, 0x55)}}));
  EXPECT_EQ(m_ws.Messages().back(), last);

  ProtoCompromise expected;
  expected.k1 = 171;
  expected.k2 = 172;
  expected.k3 = 170;
  for (int i = 0; i < 3; ++i) expected.Step();
  EXPECT_EQ(Key().k1, expected.k1);
  EXPECT_EQ(Key().k2, expected.k2);
  EXPECT_EQ(Key().k3, expected.k3);
  m_server.SetKey(expected.k1, expected.k2, expected.k3);
  ConnectAndWait();
  ASSERT_TRUE(Server().Send(Bytes{'t', 'c', 'p'}, 77));
  ASSERT_TRUE(test::WaitUntil([&] { return m_server.FrameCount() == 1; }));
  EXPECT_EQ(m_server.Frames(), (std::vector<GameFrame>{{77, {'t', 'c', 'p'}}}));
}

TEST_F(WebSocketConnectionTest, ACheckWordOfTheScriptsOwnTravelsInItsPlace) {
  const WebSocketMessage::CheckWordFunction fixed = [](const ProtoCompromise&, std::uint16_t, std::uint16_t,
                                                       std::span<const std::uint8_t>) -> std::uint16_t {
    return 0x1234;
  };
  Ws().SetCheckWord(fixed);
  m_ws.SetCheckWord(fixed);
  ConnectAndWait(m_ws);
  EXPECT_TRUE(Ws().Send(Bytes{1}, 2));
  EXPECT_EQ(Ws().m_sendData, (Bytes{7, 0, 0x34, 0x12, 2, 0, 1}));
  ASSERT_TRUE(test::WaitUntil([&] { return m_ws.MessageCount() == 1; }));
  EXPECT_EQ(m_ws.Frames().size(), 1u);
  Ws().SetCheckWord(nullptr);
}

enum class Peer {
  SeveralFramesInOneMessage,
  FramesSplitAndJoinedAcrossMessages,
  OneMegabyteMessage,
  BadLength,
  ClosesMidFrame,
  Resets,
  RefusesTheHandshake,
  StallsTheHandshake,
};

struct PeerCase {
  const char* name;
  Peer peer;
  std::size_t failures;  // "OnError" lines
  std::size_t closes;    // "WebSocket is now Closed!" lines
};

std::ostream& operator<<(std::ostream& out, const PeerCase& c) { return out << c.name; }

class WebSocketPeerTest : public WebSocketConnectionTest, public ::testing::WithParamInterface<PeerCase> {};

TEST_P(WebSocketPeerTest, FramesBeforeABreakArriveOnceInOrder) {
  const PeerCase& c = GetParam();
  std::vector<Bytes> expected;
  bool opens = true;

  switch (c.peer) {
    case Peer::SeveralFramesInOneMessage: {
      ConnectAndWait(m_ws);
      expected = ServerFrames(5, {0, 1, 17});
      m_ws.SendMessage(Concat(expected));
      ASSERT_TRUE(PumpUntil([&] { return m_received.size() == expected.size(); }));
      break;
    }
    case Peer::FramesSplitAndJoinedAcrossMessages: {
      ConnectAndWait(m_ws);
      expected = ServerFrames(40, {0, 3, 250, 1, 4000});
      const Bytes wire = Concat(expected);
      // Cuts of every kind: inside a length field, right after one, mid-payload, several frames at once.
      const std::size_t cuts[] = {1, 1, 2, 3, 5, 8, 13, 600, 1, 7000, 2, 9};
      std::size_t at = 0;
      for (std::size_t i = 0; at < wire.size(); ++i) {
        const std::size_t size = std::min(cuts[i % std::size(cuts)], wire.size() - at);
        m_ws.SendMessage(Bytes(wire.begin() + static_cast<std::ptrdiff_t>(at),
                               wire.begin() + static_cast<std::ptrdiff_t>(at + size)));
        at += size;
      }
      ASSERT_TRUE(PumpUntil([&] { return m_received.size() == expected.size(); }));
      break;
    }
    case Peer::OneMegabyteMessage: {
      ConnectAndWait(m_ws);
      // Mixed sizes, the largest valid frame among them, so that the pieces the message is fed in cut
      // frames everywhere.
      const std::vector<std::size_t> sizes = {4, 60, 4000, 40958, 1000};
      std::uint32_t count = 0;
      for (std::size_t bytes = 0; bytes < (1u << 20); ++count) bytes += sizes[count % sizes.size()] + 4;
      expected = ServerFrames(count, sizes);
      m_ws.SendMessage(Concat(expected));
      ASSERT_TRUE(PumpUntil([&] { return m_received.size() == expected.size(); }));
      break;
    }
    case Peer::BadLength: {
      ConnectAndWait(m_ws);
      expected = ServerFrames(3, {5});
      Bytes wire = Concat(expected);
      // A length of 3, then a frame that must never arrive.
      for (const std::uint8_t byte : {3, 0, 1, 0}) wire.push_back(byte);
      const Bytes after = GameTestServer::Frame(201, Bytes{1});
      wire.insert(wire.end(), after.begin(), after.end());
      m_ws.SendMessage(wire);
      m_ws.SendMessage(GameTestServer::Frame(202, Bytes{2}));
      // The client closes the connection it can no longer cut.
      ASSERT_TRUE(PumpUntil([&] { return !m_ws.IsPeerOpen() && Closed() == 1; }));
      EXPECT_EQ(ErrorCount("invalid frame length 3"), 1u);
      break;
    }
    case Peer::ClosesMidFrame: {
      ConnectAndWait(m_ws);
      expected = ServerFrames(3, {30});
      Bytes wire = Concat(expected);
      const Bytes partial = GameTestServer::Frame(200, Numbered(3, 30));
      wire.insert(wire.end(), partial.begin(), partial.begin() + 10);
      m_ws.SendMessage(wire);
      m_ws.Close();
      ASSERT_TRUE(PumpUntil([&] { return Closed() == 1; }));
      break;
    }
    case Peer::Resets: {
      ConnectAndWait(m_ws);
      expected = ServerFrames(3, {8});
      m_ws.SendMessage(Concat(expected));
      // A reset throws away what the client's kernel has not handed over yet: wait for delivery first.
      ASSERT_TRUE(PumpUntil([&] { return m_received.size() == expected.size(); }));
      m_ws.Reset();
      ASSERT_TRUE(PumpUntil([&] { return Closed() == 1; }));
      break;
    }
    case Peer::RefusesTheHandshake: {
      opens = false;
      m_ws.SetHandshake(WebSocketTestServer::Handshake::Refuse);
      Ws().Connect("127.0.0.1", m_ws.Port());
      ASSERT_TRUE(test::WaitUntil([&] { return Failures() == 1; }));
      break;
    }
    case Peer::StallsTheHandshake: {
      opens = false;
      m_ws.SetHandshake(WebSocketTestServer::Handshake::Stall);
      Ws().Connect("127.0.0.1", m_ws.Port());
      ASSERT_TRUE(test::WaitUntil([&] { return m_ws.Connections() == 1; }));
      EXPECT_FALSE(Ws().Send(Bytes{1}, 1));
      // The scripts give up on it: the socket goes at once, without a line.
      Ws().Close();
      ASSERT_TRUE(test::WaitUntil([&] { return !m_ws.IsPeerOpen(); }));
      break;
    }
  }

  Pump();
  ExpectDelivered(expected);
  EXPECT_EQ(Opened(), opens ? 1u : 0u);
  EXPECT_EQ(Failures(), c.failures);
  EXPECT_EQ(Closed(), c.closes);
  const bool staysOpen = c.closes == 0 && opens;
  EXPECT_EQ(Ws().IsConnected(), staysOpen);
  EXPECT_EQ(m_ws.Connections(), 1) << "nothing connects again by itself";
  if (!staysOpen) {
    EXPECT_FALSE(Ws().Send(Bytes{1}, 1)) << "a connection that ended takes no message";
  }
}

INSTANTIATE_TEST_SUITE_P(
    WebSocketConnection, WebSocketPeerTest,
    ::testing::Values(PeerCase{"SeveralFramesInOneMessage", Peer::SeveralFramesInOneMessage, 0, 0},
                      PeerCase{"FramesSplitAndJoinedAcrossMessages", Peer::FramesSplitAndJoinedAcrossMessages, 0, 0},
                      PeerCase{"OneMegabyteMessage", Peer::OneMegabyteMessage, 0, 0},
                      PeerCase{"BadLength", Peer::BadLength, 0, 1},
                      PeerCase{"ClosesMidFrame", Peer::ClosesMidFrame, 0, 1}, PeerCase{"Resets", Peer::Resets, 1, 1},
                      PeerCase{"RefusesTheHandshake", Peer::RefusesTheHandshake, 1, 0},
                      PeerCase{"StallsTheHandshake", Peer::StallsTheHandshake, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The held start of a frame belongs to the stream it came on: a fresh splitter state drops it, so the
// bytes after it are cut as frames of their own. The tail of frame Y (type 8) here is itself frame W.
TEST_F(WebSocketConnectionTest, InitAndConnectDropAHeldPartialFrame) {
  const Bytes w = GameTestServer::Frame(0x0909, Bytes{'w', 'w', 'w', 'w'});
  const Bytes y = GameTestServer::Frame(8, Bytes(w.begin() + 2, w.end()));
  const Bytes x = GameTestServer::Frame(1, Bytes{'x'});

  // Init on the same connection.
  ConnectAndWait(m_ws);
  Bytes first = x;
  first.insert(first.end(), y.begin(), y.begin() + 2);
  m_ws.SendMessage(first);
  ASSERT_TRUE(PumpUntil([&] { return m_received.size() == 1; }));
  Ws().Init();
  m_ws.SendMessage(Bytes(y.begin() + 2, y.end()));
  ASSERT_TRUE(PumpUntil([&] { return m_received.size() == 2; }));
  EXPECT_EQ(m_received[1].type, 0x0909);
  EXPECT_EQ(m_received[1].payload, (Bytes{'w', 'w', 'w', 'w'}));

  // A second server: Connect runs Init too, and the first connection's handlers are gone with it.
  m_ws.SendMessage(first);
  ASSERT_TRUE(PumpUntil([&] { return m_received.size() == 3; }));
  WebSocketTestServer second;
  ConnectAndWait(second);
  ASSERT_TRUE(test::WaitUntil([&] { return !m_ws.IsPeerOpen(); })) << "the previous client stays open";
  second.SendMessage(Bytes(y.begin() + 2, y.end()));
  ASSERT_TRUE(PumpUntil([&] { return m_received.size() == 4; }));
  EXPECT_EQ(m_received[3].type, 0x0909);
  EXPECT_EQ(Opened(), 2u);
  EXPECT_EQ(Closed(), 0u) << "the replaced client still reported its close";
  EXPECT_TRUE(Ws().Send(Bytes{2}, 3));
  ASSERT_TRUE(test::WaitUntil([&] { return second.MessageCount() == 1; }));
  EXPECT_EQ(m_ws.MessageCount(), 0u);
}

TEST_F(WebSocketConnectionTest, CloseWritesWhatWasSentBeforeItThenEnds) {
  ConnectAndWait(m_ws);
  for (std::uint8_t i = 0; i < 20; ++i) ASSERT_TRUE(Ws().Send(Numbered(i, 3000), 100));
  Ws().Close();
  EXPECT_FALSE(Ws().IsConnected());
  EXPECT_FALSE(Ws().Send(Bytes{1}, 1));
  ASSERT_TRUE(test::WaitUntil([&] { return !m_ws.IsPeerOpen() && Closed() == 1; }));
  const std::vector<GameFrame> frames = m_ws.Frames();
  ASSERT_EQ(frames.size(), 20u);
  for (std::uint32_t i = 0; i < 20; ++i) ASSERT_EQ(frames[i].payload, Numbered(i, 3000)) << i;
  EXPECT_EQ(Failures(), 0u);
}

// The shutdown hook: the I/O thread does not outlive the Player, and the next Player's scripts can
// connect again.
TEST_F(WebSocketConnectionTest, ThePlayersEndClosesTheConnectionAndTheNextConnectWorks) {
  ConnectAndWait(m_ws);
  StopPlayer();
  EXPECT_TRUE(test::WaitUntil([&] { return !m_ws.IsPeerOpen(); }));
  EXPECT_FALSE(Ws().IsConnected());
  RestartPlayer(PlayerSettings());
  ConnectAndWait(m_ws);
  EXPECT_TRUE(Ws().Send(Bytes{4}, 4));
  ASSERT_TRUE(test::WaitUntil([&] { return m_ws.MessageCount() == 1; }));
  EXPECT_EQ(m_ws.BadMessages(), std::vector<std::string>());
}

}  // namespace
