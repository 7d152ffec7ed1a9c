// Sustained receive of the game-server connection on loopback, end to end: a server pushes 64-byte
// frames as fast as the socket takes them, the worker (its real 30 ms cycle) reads and splits them, and
// the main thread drains the queue into a Lua handler. Its peer is the design's ceiling, one receive
// buffer (409,600 bytes) per cycle, timed for the same bytes. Goal: at least 0.9x the ceiling.
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "engine/lua/Lua.h"
#include "framework/net/LuaMessage.h"
#include "framework/net/MapServer.h"
#include "framework/net/MessageCreater.h"
#include "framework/net/MessageProcesser.h"
#include "framework/net/ProtoCompromise.h"
#include "framework/scripting/LuaManager.h"
#include "support/Ratio.h"
#include "support/TcpFloodServer.h"

namespace {

constexpr std::size_t kFrameSize = 64;
// Bytes one iteration waits for: a few dozen cycles' worth, so that start and end effects stay small.
constexpr std::int64_t kBytesPerIteration = 40 * static_cast<std::int64_t>(NetWork::MessageCreater::kReceiveBufferSize);
constexpr double kCeilingBytesPerSecond = NetWork::MessageCreater::kReceiveBufferSize / 0.030;

// The frames one connection gets over and over.
std::vector<std::uint8_t> FloodBlock() {
  std::vector<std::uint8_t> block(kFrameSize * 4096);
  for (std::size_t at = 0; at < block.size(); at += kFrameSize) {
    block[at] = kFrameSize;
    block[at + 2] = 7;
    for (std::size_t i = 4; i < kFrameSize; ++i) block[at + i] = static_cast<std::uint8_t>(i);
  }
  return block;
}

struct Connection {
  Connection() {
    LuaManager::Instance().luaEnv = std::make_unique<engine::lua::LuaEnv>();
    LuaManager::Instance().luaEnv->DoString(
        "received = 0 NetMessageMgr = { Process = function(t, s) received = received + #s + 4 end }");
    LuaMessage::InitAction();
    ProtoCompromise::Instance().Reset();
    MapServer::Instance().ConnectionServer("127.0.0.1", server.Port());
    while (!MapServer::Instance().IsConnected()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Connection() { MapServer::Shutdown(); }

  std::int64_t Received() { return LuaManager::Instance().luaEnv->Get<std::int64_t>("received"); }

  bench::TcpFloodServer server{FloodBlock(), bench::TcpFloodServer::Repeat::Forever};
};

Connection* g_connection = nullptr;

void BM_ReceiveToLua(benchmark::State& state) {
  for (auto _ : state) {
    // The drain is the frame loop's, run here about as often as the client's frames come.
    const std::int64_t start = g_connection->Received();
    while (g_connection->Received() - start < kBytesPerIteration) {
      MessageProcesser::Instance().Update();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  state.SetBytesProcessed(state.iterations() * kBytesPerIteration);
}

void BM_DesignCeiling(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(static_cast<double>(kBytesPerIteration) / kCeilingBytesPerSecond);
  state.SetBytesProcessed(state.iterations() * kBytesPerIteration);
}

BENCHMARK(BM_ReceiveToLua)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_DesignCeiling)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  Connection connection;
  g_connection = &connection;
  // Let the stream reach its steady pace before anything is timed.
  while (connection.Received() < 4 * NetWork::MessageCreater::kReceiveBufferSize) {
    MessageProcesser::Instance().Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return bench::RunWithRatio(argc, argv, "receive_vs_ceiling", "BM_ReceiveToLua/iterations:3/repeats:3/real_time",
                             "BM_DesignCeiling/iterations:3/repeats:3/manual_time", bench::RatioOf::Throughput);
}
