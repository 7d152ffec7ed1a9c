// [MapServer] The game-server connection against the loopback game server: greeting, frames both ways,
// refusals, connect failures and disconnects.
#include "framework/net/MapServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "GameServerFixture.h"
#include "framework/net/IThreadWorkerBase.h"
#include "framework/net/NetworkHelper.h"
#include "support/Loopback.h"

namespace {

using test::GameFrame;
using test::GameTestServer;

class MapServerTest : public test::GameServerFixture {};

// A listener whose accept queue is full drops further handshakes, so a connect to it hangs.
class HangingListener {
 public:
  HangingListener() {
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    m_port = test::BindLoopback(m_listener, 0);
    EXPECT_NE(m_port, 0);
    const sockaddr_in address = test::LoopbackAddress(m_port);
    for (int i = 0; i < 2; ++i) {
      m_fillers.push_back(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
      connect(m_fillers.back(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
  }
  ~HangingListener() {
    for (int fd : m_fillers) close(fd);
    close(m_listener);
  }
  int Port() const { return m_port; }

 private:
  int m_listener = -1;
  int m_port = 0;
  std::vector<int> m_fillers;
};

std::size_t OpenDescriptors() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

TEST_F(MapServerTest, GreetingComesFirstThenFramesInCallOrderScrambledWithTheSharedKey) {
  ConnectAndWait();
  EXPECT_EQ(m_server.Greeting(), (std::vector<std::uint8_t>{0x74, 0x00, 0x63, 0x00, 0x70, 0x00}));
  EXPECT_TRUE(Server().Send(std::vector<std::uint8_t>{0xAA, 0xBB, 0xCC}, 1));
  EXPECT_TRUE(Server().Send({}, 0x0102));
  ASSERT_TRUE(test::WaitUntil([&] { return m_server.FrameCount() == 2; }));
  EXPECT_EQ(m_server.Frames(), (std::vector<GameFrame>{{1, {0xAA, 0xBB, 0xCC}}, {0x0102, {}}}));
  EXPECT_EQ(m_reconnects, 0);
}

TEST_F(MapServerTest, FramesFromTheServerReachTheScriptsInArrivalOrder) {
  ConnectAndWait();
  std::vector<std::uint8_t> wire;
  for (std::uint16_t type : {5, 6, 7}) {
    const auto frame = GameTestServer::Frame(type, std::vector<std::uint8_t>(type, static_cast<std::uint8_t>(type)));
    wire.insert(wire.end(), frame.begin(), frame.end());
  }
  // An empty frame in between yields no message.
  wire.insert(wire.begin() + 9, {0x02, 0x00});
  m_server.SendBytes(wire);
  ASSERT_TRUE(PumpUntil([&] { return m_received.size() >= 3; }));
  ASSERT_EQ(m_received.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(m_received[i].type, 5 + i);
    EXPECT_EQ(m_received[i].payload, std::vector<std::uint8_t>(5 + i, static_cast<std::uint8_t>(5 + i)));
  }
}

TEST_F(MapServerTest, SendBeforeTheConnectIsRefusedAndLogged) {
  // A connect that cannot complete: the refusal does not depend on how fast the worker is.
  HangingListener hanging;
  Server().ConnectionServer("127.0.0.1", hanging.Port());
  EXPECT_FALSE(Server().Send(std::vector<std::uint8_t>{1}, 3));
  EXPECT_EQ(ErrorCount("Connected is false"), 1u);

  // Nothing of it was kept for the connection that follows.
  ConnectAndWait();
  ASSERT_TRUE(Server().Send(std::vector<std::uint8_t>{2}, 4));
  ASSERT_TRUE(test::WaitUntil([&] { return m_server.FrameCount() >= 1; }));
  EXPECT_EQ(m_server.Frames(), (std::vector<GameFrame>{{4, {2}}}));
}

struct FailedConnectCase {
  const char* name;
  const char* address;
};

std::ostream& operator<<(std::ostream& out, const FailedConnectCase& c) { return out << c.name; }

class FailedConnectTest : public MapServerTest, public ::testing::WithParamInterface<FailedConnectCase> {};

TEST_P(FailedConnectTest, IsLoggedReportedAndEndsTheThread) {
  // A port proven closed for every case, so that an address that does reach 127.0.0.1 is refused.
  const int port = test::ClosedLoopbackPort();
  NetworkHelper::ConnectGameServer(GetParam().address, port);
  EXPECT_TRUE(IThreadWorkerBase::WaitForAllThreads(std::chrono::milliseconds(5000)));
  EXPECT_EQ(ErrorCount("连接失败"), 1u);
  EXPECT_TRUE(log().Contains("游戏服务器连接失败"));
  EXPECT_FALSE(Server().IsConnected());
  EXPECT_EQ(m_reconnects, 0);
  // The ended worker is not reused as it is: a new request gets a worker that connects.
  Server().ConnectionServer("127.0.0.1", m_server.Port());
  EXPECT_TRUE(PumpUntil([&] { return Server().IsConnected(); }));
}

INSTANTIATE_TEST_SUITE_P(MapServer, FailedConnectTest,
                         ::testing::Values(FailedConnectCase{"RefusedPort", "127.0.0.1"},
                                           FailedConnectCase{"HostName", "localhost"},
                                           FailedConnectCase{"Garbage", "127.0.0.1; rm -rf /"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapServerTest, DisConnectDuringAHangingConnectLeavesNoSocketOpen) {
  HangingListener hanging;
  const std::size_t before = OpenDescriptors();
  Server().ConnectionServer("127.0.0.1", hanging.Port());
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(Server().IsConnected());
  EXPECT_FALSE(log().Contains("游戏服务器连接成功")) << "the connect was meant to hang";
  Server().DisConnect();
  EXPECT_TRUE(IThreadWorkerBase::WaitForAllThreads(std::chrono::milliseconds(3000)));
  EXPECT_EQ(OpenDescriptors(), before);
  EXPECT_EQ(ErrorCount("连接失败"), 0u) << "a disconnect is no failed connect";
}

// A worker told to connect again while connected gives up the earlier socket instead of leaking it (the
// server, in this process, swaps its end of the connection for the new one as it accepts it).
TEST_F(MapServerTest, AConnectOverAnOpenConnectionClosesTheEarlierSocket) {
  auto connection = std::make_shared<MapServerConnection>();
  ASSERT_TRUE(connection->Connect("127.0.0.1", m_server.Port()));
  ASSERT_TRUE(test::WaitUntil([&] { return m_server.Connections() == 1; }));
  const std::size_t open = OpenDescriptors();
  ASSERT_TRUE(connection->Connect("127.0.0.1", m_server.Port()));
  ASSERT_TRUE(test::WaitUntil([&] { return m_server.Connections() == 2; }));
  EXPECT_EQ(OpenDescriptors(), open);
  EXPECT_TRUE(connection->IsConnected());
  connection->UnInit();
  EXPECT_TRUE(test::WaitUntil([&] { return !m_server.IsPeerOpen(); }));
}

TEST_F(MapServerTest, AfterDisConnectNothingIsSentAndNoReconnectIsAsked) {
  ConnectAndWait();
  Server().DisConnect();
  EXPECT_FALSE(Server().IsConnected());
  EXPECT_FALSE(Server().Send(std::vector<std::uint8_t>{1}, 1));
  EXPECT_FALSE(Server().ImmediatelySend(std::vector<std::uint8_t>{1}, 1));
  ASSERT_TRUE(IThreadWorkerBase::WaitForAllThreads(std::chrono::milliseconds(3000)));
  ASSERT_TRUE(test::WaitUntil([&] { return !m_server.IsPeerOpen(); }));
  Pump();
  EXPECT_EQ(m_server.FrameCount(), 0u);
  EXPECT_EQ(m_reconnects, 0);
  EXPECT_TRUE(log().Contains("socket关闭"));
}

TEST_F(MapServerTest, AReconnectRequestStillQueuedWhenTheScriptsDisconnectIsDropped) {
  ConnectAndWait();
  m_server.Close();
  // The worker has seen the close and queued its request; the main thread has not run the queue yet.
  ASSERT_TRUE(test::WaitUntil([&] { return ErrorCount("receive Data length is 0") == 1; }));
  Server().DisConnect();
  ASSERT_TRUE(IThreadWorkerBase::WaitForAllThreads(std::chrono::milliseconds(3000)));
  Pump();
  EXPECT_EQ(m_reconnects, 0) << "a dropped connection asked the scripts to reconnect";
}

TEST_F(MapServerTest, AFrameThatDoesNotFitTheBatchIsRefusedAndTheKeyStreamStaysInStep) {
  ConnectAndWait();
  const std::vector<std::uint8_t> huge(NetWork::SocketClientConnection::kSendBufferSize - 3, 0x11);
  EXPECT_FALSE(Server().Send(huge, 9));
  EXPECT_TRUE(Server().Send(std::vector<std::uint8_t>{0x42}, 10));
  ASSERT_TRUE(test::WaitUntil([&] { return m_server.FrameCount() == 1; }));
  EXPECT_EQ(m_server.Frames(), (std::vector<GameFrame>{{10, {0x42}}}));
}

TEST_F(MapServerTest, ABadLengthFieldEndsTheStreamAfterTheFramesBeforeItAndAsksForAReconnect) {
  ConnectAndWait();
  auto wire = GameTestServer::Frame(1, std::vector<std::uint8_t>{1});
  wire.insert(wire.end(), {0x00, 0x00, 0x05, 0x00});
  const auto after = GameTestServer::Frame(2, std::vector<std::uint8_t>{2});
  wire.insert(wire.end(), after.begin(), after.end());
  m_server.SendBytes(wire);
  ASSERT_TRUE(PumpUntil([&] { return m_reconnects == 1; }));
  ASSERT_EQ(m_received.size(), 1u);
  EXPECT_EQ(m_received[0].type, 1);
  EXPECT_FALSE(Server().IsConnected());
  ASSERT_TRUE(test::WaitUntil([&] { return !m_server.IsPeerOpen(); }));
}

// A worker whose greeting cannot be sent.
class GreetingFails : public MapServerConnection {
 public:
  bool ConnectSucceed() override { return false; }
};

TEST_F(MapServerTest, AFailedGreetingClosesTheSocketAndReportsAFailedConnect) {
  ThreadBase<GreetingFails> owner;
  owner.Worker()->ConnectServer("127.0.0.1", m_server.Port());
  owner.Start();
  ASSERT_TRUE(test::WaitUntil([&] { return m_server.Connections() == 1 && !m_server.IsPeerOpen(); }));
  // A failed connect ends the thread by itself; a stop sent before it had reported the failure would
  // rightly silence the report.
  ASSERT_TRUE(test::WaitUntil([&] { return !owner.Worker()->IsRunning(); }));
  owner.Stop();
  EXPECT_FALSE(owner.Worker()->IsConnected());
  EXPECT_TRUE(log().Contains("游戏服务器连接失败"));
  EXPECT_TRUE(m_server.Greeting().empty());
  EXPECT_EQ(m_reconnects, 0);
}

class SlowCycleTest : public test::GameServerFixture {
 protected:
  // Long enough that nothing queued is flushed by a cycle while the test runs its calls.
  int CycleMilliseconds() const override { return 60000; }
};

TEST_F(SlowCycleTest, ImmediatelySendGoesBehindTheFramesStillPending) {
  ConnectAndWait();
  ASSERT_TRUE(Server().Send(std::vector<std::uint8_t>{1}, 1));
  ASSERT_TRUE(Server().Send(std::vector<std::uint8_t>{2}, 2));
  ASSERT_TRUE(Server().ImmediatelySend(std::vector<std::uint8_t>{3}, 3));
  ASSERT_TRUE(test::WaitUntil([&] { return m_server.FrameCount() == 3; }));
  EXPECT_EQ(m_server.Frames(), (std::vector<GameFrame>{{1, {1}}, {2, {2}}, {3, {3}}}));
  EXPECT_EQ(Server().Worker()->PendingBytes(), 0);
}

// A worker whose socket the test can reach, to break its writing side from outside.
class ReachableSocket : public MapServerConnection {
 public:
  int Socket() {
    std::lock_guard lock(m_socketLock);
    return m_socket;
  }
};

enum class SendBreak { ServerResets, WritingSideShut };

struct SendBreakCase {
  const char* name;
  SendBreak how;
  // The line of a send() that failed, when the break is found by the send itself.
  const char* sendError;
};

std::ostream& operator<<(std::ostream& out, const SendBreakCase& c) { return out << c.name; }

// The worker does not cycle while the test runs, so the break is found by the send path alone. A SIGPIPE
// would end the test process, so the sends must not raise it; the signal has its default action while
// the test runs, whatever an earlier test's loopback HTTP server (which ignores it) left behind.
class SendBreakTest : public SlowCycleTest, public ::testing::WithParamInterface<SendBreakCase> {
 protected:
  void SetUp() override {
    struct sigaction fatal {};
    fatal.sa_handler = SIG_DFL;
    ASSERT_EQ(sigaction(SIGPIPE, &fatal, &m_savedPipe), 0);
    SlowCycleTest::SetUp();
  }
  void TearDown() override {
    if (m_owner) m_owner->Stop();
    SlowCycleTest::TearDown();
    sigaction(SIGPIPE, &m_savedPipe, nullptr);
  }
  // Made once the fixture is up: a worker takes its cycle and its reconnect hook when it is made.
  std::unique_ptr<ThreadBase<ReachableSocket>> m_owner;

 private:
  struct sigaction m_savedPipe {};
};

TEST_P(SendBreakTest, AsksForOneReconnectAndRaisesNoSignal) {
  m_owner = std::make_unique<ThreadBase<ReachableSocket>>();
  ReachableSocket& worker = *m_owner->Worker();
  worker.ConnectServer("127.0.0.1", m_server.Port());
  m_owner->Start();
  ASSERT_TRUE(PumpUntil([&] { return worker.IsConnected() && m_server.Greeting().size() == 6; }));
  ASSERT_TRUE(worker.ImmediatelySend(std::vector<std::uint8_t>{1}, 1));
  ASSERT_TRUE(test::WaitUntil([&] { return m_server.FrameCount() == 1; }));

  if (GetParam().how == SendBreak::ServerResets) {
    m_server.Reset();
    ASSERT_TRUE(test::WaitUntil([&] { return !worker.IsConnected(); }));
  } else {
    // The server must not answer the client's end of stream with its own, or the socket reports the
    // connection gone and no send() is tried.
    m_server.SetReading(false);
    ASSERT_EQ(shutdown(worker.Socket(), SHUT_WR), 0);
  }
  EXPECT_FALSE(worker.ImmediatelySend(std::vector<std::uint8_t>{2}, 2));
  EXPECT_FALSE(worker.ImmediatelySend(std::vector<std::uint8_t>{3}, 3));
  Pump();
  EXPECT_EQ(m_reconnects, 1) << "a break asks once";
  EXPECT_FALSE(worker.IsConnected());
  if (GetParam().sendError) {
    EXPECT_GT(ErrorCount(GetParam().sendError), 0u);
  }
  EXPECT_EQ(m_server.Frames(), (std::vector<GameFrame>{{1, {1}}}));
}

INSTANTIATE_TEST_SUITE_P(MapServer, SendBreakTest,
                         ::testing::Values(SendBreakCase{"ServerResets", SendBreak::ServerResets, nullptr},
                                           SendBreakCase{"WritingSideShut", SendBreak::WritingSideShut,
                                                         "socket Send data catch Exception, code is 32"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
