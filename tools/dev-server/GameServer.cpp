// Threads: Accept on the accept thread, Serve on one thread per connection; the constructor and the
// destructor on main's thread.
#include "tools/dev-server/GameServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include "framework/net/ProtoCompromise.h"

namespace devserver {

namespace {

constexpr std::size_t kGreetingSize = 6;
// A frame of the client is at most its send batch; anything longer is a broken stream.
constexpr std::size_t kMaxFrame = 20480;

// send may take only part of the bytes, so the loop goes on from where it stopped. MSG_NOSIGNAL
// turns a vanished client into a false result; otherwise SIGPIPE could end the whole process.
bool SendAll(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

// The length counts its own two bytes and the two of the type, low byte first. Type 5 with the
// payload "abc" becomes 07 00 05 00 and the three letters. The bytes are not scrambled.
std::vector<std::uint8_t> GameServer::Frame(std::uint16_t type, const std::string& payload) {
  const std::size_t total = payload.size() + 4;
  std::vector<std::uint8_t> frame{static_cast<std::uint8_t>(total & 0xFF), static_cast<std::uint8_t>(total >> 8),
                                  static_cast<std::uint8_t>(type & 0xFF), static_cast<std::uint8_t>(type >> 8)};
  frame.insert(frame.end(), payload.begin(), payload.end());
  return frame;
}

GameServer::GameServer(int port) {
  m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int reuse = 1;
  setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // Binding to the loopback address makes the server reachable from this machine only.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  socklen_t length = sizeof address;
  // The tests run from left to right, so a port out of range is refused before bind sees the
  // shortened value.
  if (m_listen < 0 || port < 0 || port > 65535 ||
      bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0 || listen(m_listen, 16) < 0 ||
      getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length) < 0) {
    if (m_listen >= 0) close(m_listen);
    throw std::runtime_error("game server: cannot listen on 127.0.0.1:" + std::to_string(port));
  }
  // Port 0 lets the system choose a free port; getsockname has put the real one into `address`.
  m_port = ntohs(address.sin_port);
  // The thread starts last: a constructor that throws earlier leaves no running thread behind, and
  // m_port is set before Accept runs.
  m_accept = std::thread([this] { Accept(); });
}

// The order matters: stop accepting, then wake the connections, then join their threads. The
// listening socket is closed only at the end, so its number cannot be reused while Accept still
// polls it.
GameServer::~GameServer() {
  m_stop = true;
  shutdown(m_listen, SHUT_RDWR);
  m_accept.join();
  {
    // shutdown makes a blocked recv return, which lets Serve finish. The lock must be free again
    // before the joins, since Serve takes it on its way out and would otherwise wait forever.
    std::lock_guard lock(m_lock);
    for (int client : m_clients) shutdown(client, SHUT_RDWR);
  }
  // No lock is needed here: Accept is the one place that adds threads, and it has ended.
  for (std::thread& thread : m_threads) thread.join();
  close(m_listen);
}

void GameServer::Accept() {
  while (!m_stop) {
    pollfd wait{m_listen, POLLIN, 0};
    // The timeout of 200 ms brings the loop back to m_stop even when nobody connects.
    if (poll(&wait, 1, 200) <= 0) continue;
    const int client = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    std::lock_guard lock(m_lock);
    // A client accepted while the server is stopping is closed here and gets no thread.
    if (m_stop) {
      close(client);
      break;
    }
    m_clients.push_back(client);
    m_threads.emplace_back([this, client] { Serve(client); });
  }
}

void GameServer::Serve(int client) {
  std::fprintf(stderr, "dev-server: game client connected\n");
  // One key object serves the whole connection, so any state it keeps between calls follows the
  // order of the frames.
  ProtoCompromise key;
  key.k1 = kKey[0];
  key.k2 = kKey[1];
  key.k3 = kKey[2];
  std::vector<std::uint8_t> held;
  bool greeted = false;
  std::uint8_t buffer[8192];
  for (;;) {
    const ssize_t got = recv(client, buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    // TCP keeps no message borders: one recv may bring half a frame or several, so the bytes
    // gather in `held` until they make up a whole one.
    held.insert(held.end(), buffer, buffer + got);
    if (!greeted) {
      if (held.size() < kGreetingSize) continue;
      const std::vector<std::uint8_t> expected = {0x74, 0x00, 0x63, 0x00, 0x70, 0x00};
      if (!std::equal(expected.begin(), expected.end(), held.begin())) {
        std::fprintf(stderr, "dev-server: a game client sent no greeting; closing it\n");
        break;
      }
      held.erase(held.begin(), held.begin() + kGreetingSize);
      greeted = true;
    }
    bool broken = false;
    std::size_t at = 0;
    while (held.size() - at >= 2) {
      const std::size_t total = held[at] | (held[at + 1] << 8);
      // The length is sent unscrambled and includes the four header bytes. Anything below 4 would
      // make `total - 4` wrap around to a huge size.
      if (total < 4 || total > kMaxFrame) {
        std::fprintf(stderr, "dev-server: a game client sent a frame of length %zu; closing it\n", total);
        broken = true;
        break;
      }
      // An incomplete frame waits for the next recv. Leaving before the scrambler is called means
      // that it runs exactly once per frame, however the bytes were split.
      if (held.size() - at < total) break;
      // The key bytes of this frame are the scrambler's own output over zeros.
      std::vector<std::uint8_t> zeros(total - 4), keyBytes(total);
      int keyLength = 0;
      key.EncrytBytes(zeros, 0, keyBytes, keyLength);
      // XOR with the same key bytes undoes the scrambling. The type is in bytes 2 and 3, low byte
      // first, and the payload starts at 4.
      const auto type = static_cast<std::uint16_t>((held[at + 2] ^ keyBytes[2]) | ((held[at + 3] ^ keyBytes[3]) << 8));
      std::string payload;
      for (std::size_t i = 4; i < total; ++i) payload.push_back(static_cast<char>(held[at + i] ^ keyBytes[i]));
      at += total;
      std::fprintf(stderr, "dev-server: game frame type %u, %zu bytes\n", type, payload.size());
      if (type == kLoginRequest && !SendAll(client, Frame(kLoginReply, "welcome " + payload))) broken = true;
    }
    // Finished frames are dropped together. With 9 bytes held and a first frame of 6, `at` is 6
    // and the last 3 bytes stay as the start of the next frame.
    held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(at));
    if (broken) break;
  }
  std::fprintf(stderr, "dev-server: game client gone\n");
  // Removing and closing happen under one lock. Otherwise the destructor could shut down a number
  // that the system had already given to another descriptor.
  std::lock_guard lock(m_lock);
  m_clients.erase(std::remove(m_clients.begin(), m_clients.end(), client), m_clients.end());
  close(client);
}

}  // namespace devserver
