// Sending over the WebSocket transport: 100,000 WebSocketConnection::Send calls of 64-byte payloads
// (each builds its message on the main thread and hands it to the I/O thread's write queue), timed until
// the loopback server has counted the last. Its peer is a bare Beast client writing the same messages,
// prepared beforehand, synchronously to the same server. The server checks every check word and the
// scrambler state is reset between runs; both clients are first checked to send the same bytes.
// Goal: at least 0.5x the bare client.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/websocket/stream.hpp>

#include "framework/net/ProtoCompromise.h"
#include "framework/net/WebSocketConnection.h"
#include "framework/net/WebSocketMessage.h"
#include "support/Ratio.h"
#include "support/WebSocketBench.h"

namespace {

namespace asio = boost::asio;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;

constexpr std::size_t kMessages = 100000;
constexpr std::size_t kPayload = 64;
constexpr std::uint16_t kType = 42;

ProtoCompromise StartState() {
  ProtoCompromise key;
  key.k1 = 11;
  key.k2 = 222;
  key.k3 = 3333;
  return key;
}

std::vector<std::uint8_t> Payload(std::size_t n) {
  std::vector<std::uint8_t> payload(kPayload);
  for (std::size_t i = 0; i < kPayload; ++i) payload[i] = static_cast<std::uint8_t>(n * 31 + i);
  return payload;
}

struct Senders {
  Senders() {
    // The bare client's messages, made from the state both clients start from.
    ProtoCompromise key = StartState();
    for (std::size_t n = 0; n < kMessages; ++n)
      prepared.push_back(WebSocketMessage::Make(key, &WebSocketMessage::DefaultCheckWord, kType, Payload(n)));
    payloads.reserve(kMessages);
    for (std::size_t n = 0; n < kMessages; ++n) payloads.push_back(Payload(n));

    WebSocketConnection::Instance().Connect("127.0.0.1", server.Port());
    while (!WebSocketConnection::Instance().IsConnected()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    const tcp::resolver::results_type found =
        tcp::resolver(context).resolve("127.0.0.1", std::to_string(server.Port()));
    asio::connect(bare.next_layer(), found);
    bare.handshake("127.0.0.1:" + std::to_string(server.Port()), "/");
    bare.binary(true);
  }
  ~Senders() {
    boost::beast::error_code ignored;
    bare.close(websocket::close_code::normal, ignored);
    WebSocketConnection::Instance().Shutdown();
  }

  // One run of every message; the seconds until the server has counted the last, or a negative number
  // when it did not count them all within a minute.
  double Run(bool connection) {
    const ProtoCompromise start = StartState();
    ProtoCompromise& key = ProtoCompromise::Instance();
    key.k1 = start.k1;
    key.k2 = start.k2;
    key.k3 = start.k3;
    server.Reset(start);
    const auto begun = std::chrono::steady_clock::now();
    if (connection) {
      for (const auto& payload : payloads) WebSocketConnection::Instance().Send(payload, kType);
    } else {
      for (const auto& message : prepared) bare.write(asio::buffer(message));
    }
    const auto deadline = begun + std::chrono::seconds(60);
    while (server.Count() < kMessages && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    return server.Count() == kMessages && server.Bad() == 0 ? seconds : -1.0;
  }

  bench::CountingWebSocketServer server;
  asio::io_context context;
  websocket::stream<tcp::socket> bare{context};
  std::vector<std::vector<std::uint8_t>> prepared;
  std::vector<std::vector<std::uint8_t>> payloads;
};

Senders* g_senders = nullptr;

void Timed(benchmark::State& state, bool connection) {
  for (auto _ : state) {
    const double seconds = g_senders->Run(connection);
    if (seconds < 0) {
      state.SkipWithError("the server did not count every message with a good check word");
      return;
    }
    state.SetIterationTime(seconds);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kMessages));
}

void BM_ConnectionSend(benchmark::State& state) { Timed(state, true); }
void BM_BareBeastWrite(benchmark::State& state) { Timed(state, false); }

BENCHMARK(BM_ConnectionSend)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseManualTime();
BENCHMARK(BM_BareBeastWrite)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  Senders senders;
  g_senders = &senders;
  // Both clients must send the same bytes, every check word good, before either is timed.
  std::uint64_t digests[2] = {};
  for (const bool connection : {true, false}) {
    if (senders.Run(connection) < 0) {
      std::fprintf(stderr, "ws_send_vs_beast: the %s run reached the server with %zu of %zu messages, %zu bad\n",
                   connection ? "connection's" : "bare client's", senders.server.Count(), kMessages,
                   senders.server.Bad());
      return 1;
    }
    digests[connection ? 0 : 1] = senders.server.Digest();
  }
  if (digests[0] != digests[1]) {
    std::fprintf(stderr, "ws_send_vs_beast: the two clients sent different bytes\n");
    return 1;
  }
  return bench::RunWithRatio(argc, argv, "ws_send_vs_beast", "BM_ConnectionSend/iterations:1/repeats:5/manual_time",
                             "BM_BareBeastWrite/iterations:1/repeats:5/manual_time", bench::RatioOf::Throughput);
}
