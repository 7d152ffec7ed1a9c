// Sockets on 127.0.0.1 for the loopback servers of the tests and benchmarks.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace test {

inline sockaddr_in LoopbackAddress(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  return address;
}

// Binds `fd` to a free port of 127.0.0.1 and, for a backlog of 0 or more, listens on it. Answers the
// port, or 0 when a step fails (a bad descriptor included).
inline int BindLoopback(int fd, int backlog) {
  sockaddr_in address = LoopbackAddress(0);
  socklen_t length = sizeof address;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0 ||
      (backlog >= 0 && listen(fd, backlog) < 0) || getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) < 0)
    return 0;
  return ntohs(address.sin_port);
}

// A port of 127.0.0.1 just proven free and closed: the system picked it for a socket that is closed
// again before this returns, so nothing listens there and a connection to it is refused. For tests
// that need an address that refuses; a fixed number could be anything's on a shared machine.
inline int ClosedLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("ClosedLoopbackPort: no socket");
  const int port = BindLoopback(fd, -1);
  ::close(fd);
  if (port == 0) throw std::runtime_error("ClosedLoopbackPort: cannot bind 127.0.0.1");
  return port;
}

// "http://127.0.0.1:<port>" of a ClosedLoopbackPort(): an update or web address nothing answers.
inline std::string ClosedLoopbackUrl() { return "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()); }

}  // namespace test
