// The dev-server's game server over WebSocket: listens on 127.0.0.1, checks each binary message of a
// client (its length and check word, from the same scrambler state the TCP game server starts from)
// and answers the demo's login message with the TCP server's welcome frame, one binary message.
// Threads: the constructor starts one server thread, which runs every connection; the destructor stops
// and joins it. Port() may be called from any thread.
#pragma once

#include <memory>

namespace devserver {

class WebSocketServer {
 public:
  // Throws std::runtime_error when the port cannot be bound. Port 0 picks a free one.
  explicit WebSocketServer(int port);
  ~WebSocketServer();
  WebSocketServer(const WebSocketServer&) = delete;
  WebSocketServer& operator=(const WebSocketServer&) = delete;

  int Port() const { return m_port; }

  struct Impl;

 private:
  std::unique_ptr<Impl> m_impl;
  int m_port = 0;
};

}  // namespace devserver
