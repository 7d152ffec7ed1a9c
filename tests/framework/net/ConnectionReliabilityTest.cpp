// [MapServer] Reliability on loopback, one table: a peer that closes, resets, dribbles, floods or stops
// reading. Every frame the client accepted arrives once, in order and intact (all of them unless the
// peer broke the connection); every frame the server sent before a break is delivered once; refused
// frames are reported to their caller; each break asks for exactly one reconnect.
#include <cstdint>
#include <string>
#include <vector>

#include "GameServerFixture.h"

namespace {

using test::GameFrame;
using test::GameTestServer;

enum class Peer { ClosesAfterGreeting, ClosesMidFrame, Resets, DribblesBytes, SendsOneMegabyte, StopsReading };

struct ReliabilityCase {
  const char* name;
  Peer peer;
  bool breaks;
};

std::ostream& operator<<(std::ostream& out, const ReliabilityCase& c) { return out << c.name; }

class ConnectionReliabilityTest : public test::GameServerFixture,
                                  public ::testing::WithParamInterface<ReliabilityCase> {
 protected:
  // Sends numbered frames from the client; returns how many were accepted.
  std::uint32_t SendNumbered(std::uint32_t first, std::uint32_t count, std::size_t size) {
    std::uint32_t accepted = 0;
    for (std::uint32_t i = 0; i < count; ++i)
      if (Server().Send(Numbered(first + accepted, size), 100)) ++accepted;
    return accepted;
  }

  // The server's frames sent to the client: numbered, of the sizes given in turn.
  std::vector<std::uint8_t> ServerWire(std::uint32_t count, const std::vector<std::size_t>& sizes) {
    std::vector<std::uint8_t> wire;
    for (std::uint32_t i = 0; i < count; ++i) {
      const auto frame = GameTestServer::Frame(200, Numbered(i, sizes[i % sizes.size()]));
      wire.insert(wire.end(), frame.begin(), frame.end());
    }
    return wire;
  }

  void ExpectClientFramesArePrefixOf(std::uint32_t accepted, std::size_t size, bool all) {
    const std::vector<GameFrame> frames = m_server.Frames();
    if (all)
      EXPECT_EQ(frames.size(), accepted);
    else
      EXPECT_LE(frames.size(), accepted);
    for (std::size_t i = 0; i < frames.size(); ++i) {
      EXPECT_EQ(frames[i].type, 100);
      ASSERT_EQ(frames[i].payload, Numbered(static_cast<std::uint32_t>(i), size)) << "client frame " << i;
    }
  }

  void ExpectServerFramesDelivered(std::uint32_t count, const std::vector<std::size_t>& sizes) {
    ASSERT_EQ(m_received.size(), count);
    for (std::uint32_t i = 0; i < count; ++i) {
      EXPECT_EQ(m_received[i].type, 200);
      ASSERT_EQ(m_received[i].payload, Numbered(i, sizes[i % sizes.size()])) << "server frame " << i;
    }
  }
};

TEST_P(ConnectionReliabilityTest, DeliversOnceInOrderAndAsksOneReconnectPerBreak) {
  const ReliabilityCase& c = GetParam();
  std::uint32_t accepted = 0;
  std::uint32_t serverFrames = 0;
  std::size_t size = 16;
  std::vector<std::size_t> sizes = {16};

  if (c.peer == Peer::ClosesAfterGreeting) {
    m_server.SetCloseAfterGreeting(true);
    Server().ConnectionServer("127.0.0.1", m_server.Port());
    ASSERT_TRUE(PumpUntil([&] { return m_reconnects >= 1; }));
    accepted = SendNumbered(0, 3, size);
    EXPECT_EQ(accepted, 0u) << "a broken connection accepts no frame";
  } else {
    ConnectAndWait();
  }

  switch (c.peer) {
    case Peer::ClosesAfterGreeting: break;
    case Peer::ClosesMidFrame: {
      accepted = SendNumbered(0, 3, size);
      ASSERT_TRUE(test::WaitUntil([&] { return m_server.FrameCount() == accepted; }));
      serverFrames = 3;
      auto wire = ServerWire(serverFrames + 1, sizes);
      wire.resize(wire.size() - 5);
      m_server.SendBytes(wire);
      m_server.Close();
      ASSERT_TRUE(PumpUntil([&] { return m_reconnects >= 1; }));
      break;
    }
    case Peer::Resets: {
      accepted = SendNumbered(0, 3, size);
      ASSERT_TRUE(test::WaitUntil([&] { return m_server.FrameCount() == accepted; }));
      serverFrames = 3;
      m_server.SendBytes(ServerWire(serverFrames, sizes));
      // A reset throws away what the client's kernel has not handed over yet: wait for delivery first.
      ASSERT_TRUE(PumpUntil([&] { return m_received.size() == serverFrames; }));
      m_server.Reset();
      ASSERT_TRUE(PumpUntil([&] { return m_reconnects >= 1; }));
      EXPECT_FALSE(Server().Send(Numbered(99, size), 100));
      break;
    }
    case Peer::DribblesBytes: {
      m_server.SetDribble(std::chrono::microseconds(2500));
      serverFrames = 4;
      sizes = {0, 1, 5, 30};
      m_server.SendBytes(ServerWire(serverFrames, sizes));
      accepted = SendNumbered(0, 4, size);
      ASSERT_TRUE(PumpUntil([&] { return m_received.size() == serverFrames; }));
      break;
    }
    case Peer::SendsOneMegabyte: {
      // Mixed sizes, the largest valid frame among them, so that cuts fall everywhere in the buffer.
      sizes = {4, 60, 4000, 40958, 1000};
      std::size_t bytes = 0;
      while (bytes < (1u << 20)) bytes += sizes[serverFrames++ % sizes.size()] + 4;
      m_server.SendBytes(ServerWire(serverFrames, sizes));
      accepted = SendNumbered(0, 50, size);
      ASSERT_TRUE(PumpUntil([&] { return m_received.size() >= serverFrames; }));
      // The client's frames travel the other way meanwhile; the flood in does not hold them up for good.
      ASSERT_TRUE(test::WaitUntil([&] { return m_server.FrameCount() == accepted; }));
      break;
    }
    case Peer::StopsReading: {
      size = 1000;
      m_server.SetReading(false);
      // Until the batch backs up: the kernels' buffers fill first, then the client's batch, which then
      // stays full cycle after cycle.
      std::uint32_t refusedInARow = 0;
      ASSERT_TRUE(test::WaitUntil(
          [&] {
            const std::uint32_t before = accepted;
            while (SendNumbered(accepted, 1, size) == 1) ++accepted;
            refusedInARow = accepted == before ? refusedInARow + 1 : 0;
            return refusedInARow >= 50;
          },
          std::chrono::milliseconds(30000)));
      EXPECT_GT(Server().Worker()->PendingBytes(), 0);
      EXPECT_EQ(m_reconnects, 0) << "back-pressure is no break";
      m_server.SetReading(true);
      ASSERT_TRUE(test::WaitUntil([&] { return m_server.FrameCount() == accepted; }));
      break;
    }
  }

  Pump();
  ExpectClientFramesArePrefixOf(accepted, size, !c.breaks);
  ExpectServerFramesDelivered(serverFrames, sizes);
  // Every break is seen by the worker; stopping it afterwards must not ask again.
  ASSERT_TRUE(MapServer::Shutdown());
  Pump();
  EXPECT_EQ(m_reconnects, c.breaks ? 1 : 0);
  EXPECT_EQ(m_server.Connections(), 1) << "nothing connects again by itself";
}

INSTANTIATE_TEST_SUITE_P(MapServer, ConnectionReliabilityTest,
                         ::testing::Values(ReliabilityCase{"ClosesAfterGreeting", Peer::ClosesAfterGreeting, true},
                                           ReliabilityCase{"ClosesMidFrame", Peer::ClosesMidFrame, true},
                                           ReliabilityCase{"Resets", Peer::Resets, true},
                                           ReliabilityCase{"DribblesBytes", Peer::DribblesBytes, false},
                                           ReliabilityCase{"SendsOneMegabyte", Peer::SendsOneMegabyte, false},
                                           ReliabilityCase{"StopsReading", Peer::StopsReading, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
