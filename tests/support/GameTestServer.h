// The loopback game server of the tests: listens on 127.0.0.1 (port 0), reads the client's greeting,
// descrambles every frame after it with its own copy of the scrambler and records it, and sends what
// the test tells it to: frames, bytes one at a time, an orderly close (mid-frame too) or a reset. It can
// stop reading, so that the client's sends back up.
// Threads: one server thread does all socket work; every public member may be called from the test's
// thread, and the server's state is read under its lock.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "framework/net/ProtoCompromise.h"

namespace test {

struct GameFrame {
  std::uint16_t type = 0;
  std::vector<std::uint8_t> payload;
  bool operator==(const GameFrame&) const = default;
};

// Polls `condition` until it holds or `timeout` passes; the condition may pump the main-thread queues.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));

class GameTestServer {
 public:
  GameTestServer();
  ~GameTestServer();
  GameTestServer(const GameTestServer&) = delete;
  GameTestServer& operator=(const GameTestServer&) = delete;

  int Port() const { return m_port; }
  // The scrambler state the client's next frames are descrambled from (the client's state at connect).
  void SetKey(std::int32_t k1, std::int32_t k2, std::int32_t k3);

  // The frame bytes as they travel from the server: length, type, payload.
  static std::vector<std::uint8_t> Frame(std::uint16_t type, std::span<const std::uint8_t> payload = {});

  // Queued behind what is queued already and carried out in order on the current connection.
  void SendBytes(std::vector<std::uint8_t> bytes);
  void SendFrame(std::uint16_t type, std::span<const std::uint8_t> payload = {});
  // An orderly close, or a reset (the peer's next call fails with ECONNRESET).
  void Close();
  void Reset();
  // One byte per send, with `pause` between bytes.
  void SetDribble(std::chrono::microseconds pause);
  // Whether the server reads; while it does not, the client's bytes back up in the kernels' buffers.
  void SetReading(bool reading);
  // Closes each connection as soon as its greeting has been read.
  void SetCloseAfterGreeting(bool close);

  int Connections() const;
  bool IsPeerOpen() const;
  // The greeting bytes of the last connection.
  std::vector<std::uint8_t> Greeting() const;
  // Every descrambled frame of every connection, in arrival order.
  std::vector<GameFrame> Frames() const;
  std::size_t FrameCount() const;
  // Every byte read after the greeting (the raw wire), for checks that no byte came twice.
  std::size_t BytesReceived() const;
  // Bytes still queued for sending.
  std::size_t PendingOutput() const;

 private:
  struct Output {
    enum class Kind { Bytes, Close, Reset } kind = Kind::Bytes;
    std::vector<std::uint8_t> bytes;
    std::size_t sent = 0;
  };

  void Serve();
  void Wake() const;
  void AcceptLocked();
  void ReadLocked();
  void WriteLocked();
  void CloseClientLocked(bool reset);
  void ParseLocked();

  mutable std::mutex m_lock;
  int m_listen = -1;
  int m_wake = -1;
  int m_port = 0;
  int m_client = -1;
  int m_connections = 0;
  bool m_stop = false;
  bool m_reading = true;
  bool m_closeAfterGreeting = false;
  std::chrono::microseconds m_dribble{0};
  std::chrono::steady_clock::time_point m_nextDribble{};
  std::vector<Output> m_output;
  std::vector<std::uint8_t> m_greeting;
  std::vector<std::uint8_t> m_held;
  std::size_t m_received = 0;
  std::vector<GameFrame> m_frames;
  ProtoCompromise m_key;
  std::thread m_thread;
};

}  // namespace test
