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
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/support/Loopback.h"

namespace bench {

class TcpFloodServer {
 public:
  enum class Repeat { Once, Forever };

  TcpFloodServer(std::vector<std::uint8_t> wire, Repeat repeat) : m_wire(std::move(wire)), m_repeat(repeat) {
    m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    m_port = test::BindLoopback(m_listen, 4);
    if (m_port == 0) throw std::runtime_error("cannot listen on 127.0.0.1");
    m_thread = std::thread([this] { Serve(); });
  }
  ~TcpFloodServer() {
    m_stop = true;
    shutdown(m_listen, SHUT_RDWR);
    m_thread.join();
    close(m_listen);
  }
  TcpFloodServer(const TcpFloodServer&) = delete;
  TcpFloodServer& operator=(const TcpFloodServer&) = delete;

  int Port() const { return m_port; }

 private:
  void Serve() {
    while (!m_stop) {
      const int client = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) return;
      std::uint8_t greeting[6];
      std::size_t got = 0;
      while (got < sizeof greeting) {
        const ssize_t n = recv(client, greeting + got, sizeof greeting - got, 0);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
      }
      std::size_t offset = 0;
      std::size_t sent = 0;
      while (!m_stop && (m_repeat == Repeat::Forever || sent < m_wire.size())) {
        pollfd wait{client, POLLOUT, 0};
        if (poll(&wait, 1, 50) <= 0) continue;
        const ssize_t n = send(client, m_wire.data() + offset, m_wire.size() - offset, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno != EAGAIN && errno != EINTR) break;
        if (n <= 0) continue;
        sent += static_cast<std::size_t>(n);
        offset = (offset + static_cast<std::size_t>(n)) % m_wire.size();
      }
      // Until the client goes.
      while (!m_stop) {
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
  int m_listen = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

}  // namespace bench
