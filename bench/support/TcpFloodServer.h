// A loopback game server for the receive benchmarks: each connection, once its greeting is read, gets
// the given bytes as fast as its socket takes them, once or over and over, until the client goes or the
// server is destroyed. Connections are served one after the other.
// Threads: one server thread does all socket work; the constructor, Port and the destructor run on the
// benchmark's thread.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <vector>

#include "support/LoopbackListener.h"

namespace bench {

class TcpFloodServer {
 public:
  enum class Repeat { Once, Forever };

  TcpFloodServer(std::vector<std::uint8_t> wire, Repeat repeat)
      : m_wire(std::move(wire)),
        m_repeat(repeat),
        m_listener(4, [this](int listen, const std::atomic<bool>& stop) { Serve(listen, stop); }) {}

  int Port() const { return m_listener.Port(); }

 private:
  void Serve(int listen, const std::atomic<bool>& stop) {
    while (!stop) {
      const int client = AcceptGreeted(listen);
      if (client < 0) return;
      std::size_t offset = 0;
      std::size_t sent = 0;
      while (!stop && (m_repeat == Repeat::Forever || sent < m_wire.size())) {
        pollfd wait{client, POLLOUT, 0};
        if (poll(&wait, 1, 50) <= 0) continue;
        const ssize_t n = send(client, m_wire.data() + offset, m_wire.size() - offset, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno != EAGAIN && errno != EINTR) break;
        if (n <= 0) continue;
        sent += static_cast<std::size_t>(n);
        offset = (offset + static_cast<std::size_t>(n)) % m_wire.size();
      }
      // Until the client goes.
      while (!stop) {
        pollfd wait{client, POLLIN, 0};
        const int ready = poll(&wait, 1, 50);
        if (ready < 0 && errno != EINTR) break;
        std::uint8_t sink[256];
        if (ready > 0 && recv(client, sink, sizeof sink, 0) <= 0) break;
      }
      close(client);
    }
  }

  const std::vector<std::uint8_t> m_wire;
  const Repeat m_repeat;
  // Last: its thread serves with the members above.
  LoopbackListener m_listener;
};

}  // namespace bench
