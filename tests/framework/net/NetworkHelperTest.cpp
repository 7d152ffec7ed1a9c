// [NetworkHelper] the scripts' face of the game-server connection, against the loopback game server.
#include "framework/net/NetworkHelper.h"

#include <cstdint>
#include <vector>

#include "GameServerFixture.h"

namespace {

using test::GameFrame;

class NetworkHelperTest : public test::GameServerFixture {};

TEST_F(NetworkHelperTest, ConnectingTwiceLeavesOneWorkerAndSendsReachTheServerOnce) {
  NetworkHelper::ConnectGameServer("127.0.0.1", m_server.Port());
  NetworkHelper::ConnectGameServer("127.0.0.1", m_server.Port());
  ASSERT_TRUE(PumpUntil([&] { return Server().IsConnected() && m_server.Greeting().size() == 6; }));
  EXPECT_EQ(log().Count(engine::LogType::Info, "ConnectGameServer"), 2u);

  const std::vector<std::uint8_t> queued = {1, 2, 3};
  const std::vector<std::uint8_t> immediate = {9};
  EXPECT_TRUE(NetworkHelper::Send(queued, 11));
  EXPECT_TRUE(NetworkHelper::ImmediatelySend(immediate, 12));
  ASSERT_TRUE(test::WaitUntil([&] { return m_server.FrameCount() >= 2; }));
  // ImmediatelySend flushes what was pending first; a second live worker would have doubled them.
  EXPECT_EQ(m_server.Frames(), (std::vector<GameFrame>{{11, queued}, {12, immediate}}));
  EXPECT_TRUE(m_server.IsPeerOpen());
}

TEST_F(NetworkHelperTest, AfterDisconnectSendsAreRefused) {
  NetworkHelper::ConnectGameServer("127.0.0.1", m_server.Port());
  ASSERT_TRUE(PumpUntil([&] { return Server().IsConnected(); }));
  Server().DisConnect();
  const std::vector<std::uint8_t> payload = {7};
  EXPECT_FALSE(NetworkHelper::Send(payload, 1));
  EXPECT_FALSE(NetworkHelper::ImmediatelySend(payload, 1));
  EXPECT_FALSE(Server().IsConnected());
}

}  // namespace
