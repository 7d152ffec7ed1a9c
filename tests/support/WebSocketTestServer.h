// The loopback WebSocket game server of the tests (Beast): listens on 127.0.0.1 (port 0), checks every
// message the client sends (its length field, and its check word against its own copy of the
// scrambler state, stepped once per message) and records it, and sends what the test tells it to: binary
// messages of any bytes (several frames in one, one frame over several, a bad length, a megabyte), an
// orderly close and a reset, in order after what is queued. It can refuse the handshake (403) or stall
// it (accept the socket and answer nothing).
// Threads: one server thread runs every socket operation; every public member may be called from the
// test's thread, and the server's state is read under its lock.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "framework/net/ProtoCompromise.h"
#include "framework/net/WebSocketMessage.h"
#include "support/GameTestServer.h"

namespace test {

class WebSocketTestServer {
 public:
  enum class Handshake { Accept, Refuse, Stall };

  WebSocketTestServer();
  ~WebSocketTestServer();
  WebSocketTestServer(const WebSocketTestServer&) = delete;
  WebSocketTestServer& operator=(const WebSocketTestServer&) = delete;

  int Port() const { return m_port; }
  // The state the client's next messages are checked from (the client's state before it sends them).
  void SetKey(std::int32_t k1, std::int32_t k2, std::int32_t k3);
  // How the next connections' handshakes go (Accept at first).
  void SetHandshake(Handshake handshake);
  // The server's copy of the check word, for a client that uses another.
  void SetCheckWord(WebSocketMessage::CheckWordFunction checkWord);
  // Records only the count and the bad messages, for floods of messages.
  void SetCountOnly(bool countOnly);

  // Queued behind what is queued already and carried out in order on the current connection.
  void SendMessage(std::vector<std::uint8_t> bytes);
  // An orderly WebSocket close, or a reset of the socket (the client's next call fails).
  void Close();
  void Reset();

  // Connections accepted so far (handshakes refused or stalled included).
  int Connections() const;
  // Whether the last connection is still open on the server's side.
  bool IsPeerOpen() const;
  // Every message whose length and check word held, as (type, payload), in arrival order.
  std::vector<GameFrame> Frames() const;
  std::size_t MessageCount() const;
  // The raw bytes of every message received, in arrival order (not kept when counting only).
  std::vector<std::vector<std::uint8_t>> Messages() const;
  // Why each refused message was refused.
  std::vector<std::string> BadMessages() const;
  // Bytes still queued for sending.
  std::size_t PendingOutput() const;

  // The server's side of the connections; defined in the source.
  struct Impl;

 private:
  std::unique_ptr<Impl> m_impl;
  int m_port = 0;
};

}  // namespace test
