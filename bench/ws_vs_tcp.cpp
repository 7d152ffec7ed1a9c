// Receive over WebSocket against receive over TCP, end to end on loopback: a server pushes 500,000
// prepared 64-byte frames as fast as the connection takes them (over WebSocket one frame per binary
// message), timed from the connect until the Lua handler has the last. Its peer is the same flood
// through the TCP game-server connection (MapServer, its real 30 ms cycle: at most 6,400 such frames a
// cycle, as in receive_vs_ceiling). Both are first checked to deliver every frame once, in order.
// Goal: WebSocket at least 1.0x TCP.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "engine/lua/Lua.h"
#include "framework/net/LuaMessage.h"
#include "framework/net/MapServer.h"
#include "framework/net/MessageProcesser.h"
#include "framework/net/ProtoCompromise.h"
#include "framework/net/WebSocketConnection.h"
#include "framework/scripting/LuaManager.h"
#include "support/Ratio.h"
#include "support/TcpFloodServer.h"
#include "support/WebSocketBench.h"

namespace {

constexpr std::size_t kFrameSize = 64;
constexpr std::int64_t kFrames = 500000;

// The frames, numbered in their first payload bytes so that the handler can tell a lost or repeated one.
std::vector<std::vector<std::uint8_t>> PreparedFrames() {
  std::vector<std::vector<std::uint8_t>> frames(kFrames, std::vector<std::uint8_t>(kFrameSize));
  for (std::int64_t n = 0; n < kFrames; ++n) {
    std::vector<std::uint8_t>& frame = frames[static_cast<std::size_t>(n)];
    frame[0] = kFrameSize;
    frame[2] = 7;
    for (int i = 0; i < 4; ++i) frame[4 + i] = static_cast<std::uint8_t>(n >> (8 * i));
    for (std::size_t i = 8; i < kFrameSize; ++i) frame[i] = static_cast<std::uint8_t>(i + n);
  }
  return frames;
}

std::vector<std::uint8_t> Wire(const std::vector<std::vector<std::uint8_t>>& frames) {
  std::vector<std::uint8_t> wire;
  for (const auto& frame : frames) wire.insert(wire.end(), frame.begin(), frame.end());
  return wire;
}

struct Flood {
  Flood() : frames(PreparedFrames()), tcp(Wire(frames), bench::TcpFloodServer::Repeat::Once), ws(frames) {
    LuaManager::Instance().luaEnv = std::make_unique<engine::lua::LuaEnv>();
    // The handler checks each frame's number, so that a run that lost, repeated or reordered one shows.
    Lua().DoString(
        "received = 0 wrong = 0\n"
        "NetMessageMgr = { Process = function(t, s)\n"
        "  if string.unpack('<I4', s) ~= received then wrong = wrong + 1 end\n"
        "  received = received + 1\n"
        "end }");
    LuaMessage::InitAction();
    ProtoCompromise::Instance().Reset();
  }
  ~Flood() {
    MapServer::Shutdown();
    WebSocketConnection::Instance().Shutdown();
  }

  engine::lua::LuaEnv& Lua() { return *LuaManager::Instance().luaEnv; }
  std::int64_t Received() { return Lua().Get<std::int64_t>("received"); }
  std::int64_t Wrong() { return Lua().Get<std::int64_t>("wrong"); }

  // One whole flood over TCP or WebSocket; the seconds from the connect to the last frame in Lua, or a
  // negative number when not every frame came in order within a minute.
  double Run(bool webSocket) {
    Lua().DoString("received = 0 wrong = 0");
    const auto start = std::chrono::steady_clock::now();
    if (webSocket)
      WebSocketConnection::Instance().Connect("127.0.0.1", ws.Port());
    else
      MapServer::Instance().ConnectionServer("127.0.0.1", tcp.Port());
    const auto deadline = start + std::chrono::seconds(60);
    // The drain is the frame loop's, run here about as often as the client's frames come.
    while (Received() < kFrames && std::chrono::steady_clock::now() < deadline) {
      MessageProcesser::Instance().Update();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (webSocket)
      WebSocketConnection::Instance().Close();
    else
      MapServer::Instance().DisConnect();
    // What a late drain would still deliver belongs to this run.
    MessageProcesser::Instance().Update();
    return Received() == kFrames && Wrong() == 0 ? seconds : -1.0;
  }

  std::vector<std::vector<std::uint8_t>> frames;
  bench::TcpFloodServer tcp;
  bench::FloodWebSocketServer ws;
};

Flood* g_flood = nullptr;

void Timed(benchmark::State& state, bool webSocket) {
  for (auto _ : state) {
    const double seconds = g_flood->Run(webSocket);
    if (seconds < 0) {
      state.SkipWithError("not every frame arrived once, in order");
      return;
    }
    state.SetIterationTime(seconds);
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}

void BM_WebSocketFlood(benchmark::State& state) { Timed(state, true); }
void BM_TcpFlood(benchmark::State& state) { Timed(state, false); }

BENCHMARK(BM_WebSocketFlood)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseManualTime();
BENCHMARK(BM_TcpFlood)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  Flood flood;
  g_flood = &flood;
  // The two roads must agree before either is timed: every frame, once, in order.
  for (const bool webSocket : {true, false}) {
    if (flood.Run(webSocket) < 0) {
      std::fprintf(stderr, "ws_vs_tcp: the %s flood lost or reordered frames (%lld of %lld, %lld out of order)\n",
                   webSocket ? "WebSocket" : "TCP", static_cast<long long>(flood.Received()),
                   static_cast<long long>(kFrames), static_cast<long long>(flood.Wrong()));
      return 1;
    }
  }
  return bench::RunWithRatio(argc, argv, "ws_vs_tcp", "BM_WebSocketFlood/iterations:1/repeats:3/manual_time",
                             "BM_TcpFlood/iterations:1/repeats:3/manual_time", bench::RatioOf::Throughput);
}
