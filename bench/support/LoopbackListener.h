// A loopback listening socket on a port the system picks, and the one thread that serves it, for the
// benchmarks' stand-in game servers. The serve function gets the listening socket and the stop flag;
// the destructor sets the flag, shuts the socket (so a waiting accept returns) and joins the thread.
// Threads: the serve function runs on the listener's thread; the rest on the benchmark's thread.
#pragma once

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <thread>

#include "tests/support/Loopback.h"

namespace bench {

class LoopbackListener {
 public:
  using Serve = std::function<void(int listen, const std::atomic<bool>& stop)>;

  LoopbackListener(int backlog, Serve serve) {
    m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    m_port = test::BindLoopback(m_listen, backlog);
    if (m_port == 0) {
      close(m_listen);
      throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    m_thread = std::thread([this, serve = std::move(serve)] { serve(m_listen, m_stop); });
  }
  ~LoopbackListener() {
    m_stop = true;
    shutdown(m_listen, SHUT_RDWR);
    m_thread.join();
    close(m_listen);
  }
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  int Port() const { return m_port; }

 private:
  int m_listen = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

// The next client, its 6-byte greeting read (what the client sends on connecting); -1 once the
// listening socket is shut.
inline int AcceptGreeted(int listen) {
  const int client = accept4(listen, nullptr, nullptr, SOCK_CLOEXEC);
  if (client < 0) return -1;
  std::uint8_t greeting[6];
  std::size_t got = 0;
  while (got < sizeof greeting) {
    const ssize_t n = recv(client, greeting + got, sizeof greeting - got, 0);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  return client;
}

}  // namespace bench
