// Ours: the time from a server's send of a message to the scripts' handler receiving it, end to end
// over loopback: the connection's worker (its real 30 ms cycle) reads and splits, and the main thread,
// paced at the client's 45 fps, drains the queue into the Lua handler "NetMessageMgr.Process". Under a
// flood of 64-byte frames at half the rate the design takes (one receive buffer of 409,600 bytes per
// cycle), the server sends a probe frame carrying its send time every 10 ms, and the handler hands each
// probe to a C function that notes the latency; the figure is the 99th percentile of 300 probes. Peer:
// the design's bound for one message, one worker cycle (a message that arrives just after a read waits
// for the next) plus one frame (one queued just after a drain waits for the next), the frame's length
// measured in the same run. A faster flood would only fill the kernel's buffers and measure their size.
// Goal: at most 1.0x the bound.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <lua.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/lua/Lua.h"
#include "framework/net/LuaMessage.h"
#include "framework/net/MapServer.h"
#include "framework/net/MessageCreater.h"
#include "framework/net/MessageProcesser.h"
#include "framework/net/ProtoCompromise.h"
#include "framework/scripting/LuaManager.h"
#include "support/LoopbackListener.h"
#include "support/Ratio.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kFrameSize = 64;
constexpr std::uint8_t kFloodType = 7, kProbeType = 9;
constexpr double kCycleSeconds = 0.030;
constexpr double kFrameSeconds = 1.0 / 45.0;
// Half of one receive buffer per cycle.
constexpr double kFloodBytesPerSecond = 0.5 * NetWork::MessageCreater::kReceiveBufferSize / kCycleSeconds;
constexpr auto kProbeEvery = std::chrono::milliseconds(10);
constexpr int kProbes = 300;

std::int64_t NowNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// Floods whoever connects (after the greeting) at a steady rate and slips in a probe every 10 ms.
class FloodServer {
 public:
  FloodServer() : m_listener(1, [](int listen, const std::atomic<bool>& stop) { Serve(listen, stop); }) {}
  int Port() const { return m_listener.Port(); }

 private:
  static void Frame(std::vector<std::uint8_t>& out, std::uint8_t type, const void* payload, std::size_t size) {
    const std::size_t length = 4 + size;
    out.push_back(static_cast<std::uint8_t>(length & 0xFF));
    out.push_back(static_cast<std::uint8_t>(length >> 8));
    out.push_back(type);
    out.push_back(0);
    const auto* bytes = static_cast<const std::uint8_t*>(payload);
    out.insert(out.end(), bytes, bytes + size);
  }
  static bool SendAll(int fd, const std::vector<std::uint8_t>& bytes, const std::atomic<bool>& stop) {
    std::size_t sent = 0;
    while (sent < bytes.size() && !stop) {
      pollfd wait{fd, POLLOUT, 0};
      if (poll(&wait, 1, 50) <= 0) continue;
      const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
      if (n > 0) sent += static_cast<std::size_t>(n);
    }
    return true;
  }
  static void Serve(int listen, const std::atomic<bool>& stop) {
    const int client = bench::AcceptGreeted(listen);
    if (client < 0) return;
    std::uint8_t filler[kFrameSize - 4];
    for (std::size_t i = 0; i < sizeof filler; ++i) filler[i] = static_cast<std::uint8_t>(i);
    const auto tick = std::chrono::milliseconds(1);
    const double framesPerTick = kFloodBytesPerSecond / kFrameSize / 1000.0;
    double owed = 0;
    auto next = Clock::now(), nextProbe = next;
    std::vector<std::uint8_t> batch;
    while (!stop) {
      std::this_thread::sleep_until(next);
      next += tick;
      batch.clear();
      for (owed += framesPerTick; owed >= 1; owed -= 1) Frame(batch, kFloodType, filler, sizeof filler);
      if (Clock::now() >= nextProbe) {
        nextProbe += kProbeEvery;
        const std::int64_t sentAt = NowNanoseconds();
        Frame(batch, kProbeType, &sentAt, sizeof sentAt);
      }
      if (!SendAll(client, batch, stop)) break;
    }
    close(client);
  }

  bench::LoopbackListener m_listener;
};

std::vector<double>* g_latencies = nullptr;

// probe(payload): the latency of the probe whose send time the payload carries.
int NoteProbe(lua_State* L) {
  std::size_t size = 0;
  const char* payload = luaL_checklstring(L, 1, &size);
  std::int64_t sentAt = 0;
  if (size == sizeof sentAt) std::memcpy(&sentAt, payload, sizeof sentAt);
  if (g_latencies) g_latencies->push_back(static_cast<double>(NowNanoseconds() - sentAt) * 1e-9);
  return 0;
}

struct Connection {
  Connection() {
    LuaManager::Instance().luaEnv = std::make_unique<engine::lua::LuaEnv>();
    lua_register(LuaManager::Instance().luaEnv->State(), "probe", &NoteProbe);
    LuaManager::Instance().luaEnv->DoString(
        "NetMessageMgr = { Process = function(t, s) if t == 9 then probe(s) end end }");
    LuaMessage::InitAction();
    ProtoCompromise::Instance().Reset();
    MapServer::Instance().ConnectionServer("127.0.0.1", server.Port());
    while (!MapServer::Instance().IsConnected()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Connection() { MapServer::Shutdown(); }

  // Frames paced at 45 fps until `probes` probes came through; the mean frame length.
  double Collect(std::vector<double>& latencies, std::size_t probes) {
    g_latencies = &latencies;
    const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
    const auto start = Clock::now();
    auto next = start;
    long frames = 0;
    while (latencies.size() < probes) {
      std::this_thread::sleep_until(next);
      next += step;
      MessageProcesser::Instance().Update();
      ++frames;
    }
    g_latencies = nullptr;
    return std::chrono::duration<double>(Clock::now() - start).count() / static_cast<double>(frames);
  }

  FloodServer server;
};

Connection* g_connection = nullptr;
double g_frameSeconds = kFrameSeconds;

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const std::size_t at = std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())));
  return values[at];
}

void BM_ReceiveLatencyP99(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<double> latencies;
    g_frameSeconds = g_connection->Collect(latencies, kProbes);
    state.SetIterationTime(Percentile(latencies, 0.99));
    state.counters["median_ms"] = Percentile(latencies, 0.5) * 1e3;
  }
}
BENCHMARK(BM_ReceiveLatencyP99)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseManualTime();

void BM_CycleAndFrame(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(kCycleSeconds + g_frameSeconds);
}
BENCHMARK(BM_CycleAndFrame)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  Connection connection;
  g_connection = &connection;
  // The stream reaches its steady pace before anything is measured; the frame length it shows stands for
  // the bound until ours has measured one.
  std::vector<double> warm;
  g_frameSeconds = connection.Collect(warm, 50);
  return bench::RunWithRatio(argc, argv, "receive_latency", "BM_ReceiveLatencyP99/iterations:1/repeats:3/manual_time",
                             "BM_CycleAndFrame/iterations:1/repeats:3/manual_time");
}
