// Threads: Serve and the *Locked helpers run on the server thread; the public members on the test's
// thread (see the header).
#include "support/GameTestServer.h"

#include "support/Loopback.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace test {

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    // Asked once more after the deadline, so a success during the last sleep still counts.
    if (std::chrono::steady_clock::now() > deadline) return condition();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

GameTestServer::GameTestServer() {
  m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  // A small receive buffer (inherited by every accepted socket) makes a server that stops reading back
  // the client up after a few hundred kilobytes instead of megabytes.
  const int receiveBuffer = 64 * 1024;
  if (m_listen >= 0) setsockopt(m_listen, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  m_port = BindLoopback(m_listen, 8);
  if (m_port == 0) throw std::runtime_error("GameTestServer: cannot listen on 127.0.0.1");
  m_wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  // Started last: Serve uses m_listen and m_wake from its first pass.
  m_thread = std::thread([this] { Serve(); });
}

GameTestServer::~GameTestServer() {
  {
    std::lock_guard lock(m_lock);
    m_stop = true;
  }
  Wake();
  // The descriptors are closed only after the join, when the server thread can no longer use them;
  // m_client needs no lock then.
  m_thread.join();
  if (m_client >= 0) close(m_client);
  close(m_listen);
  close(m_wake);
}

void GameTestServer::SetKey(std::int32_t k1, std::int32_t k2, std::int32_t k3) {
  std::lock_guard lock(m_lock);
  m_key.k1 = k1;
  m_key.k2 = k2;
  m_key.k3 = k3;
}

std::vector<std::uint8_t> GameTestServer::Frame(std::uint16_t type, std::span<const std::uint8_t> payload) {
  // The length counts its own two bytes and the type, both little-endian, so a payload may hold up
  // to 65531 bytes. Type 0x0102 with three payload bytes starts 07 00 02 01.
  const std::size_t total = payload.size() + 4;
  std::vector<std::uint8_t> frame{static_cast<std::uint8_t>(total & 0xFF), static_cast<std::uint8_t>(total >> 8),
                                  static_cast<std::uint8_t>(type & 0xFF), static_cast<std::uint8_t>(type >> 8)};
  frame.insert(frame.end(), payload.begin(), payload.end());
  return frame;
}

// The server thread does the sending; without a client the bytes wait in the queue.
void GameTestServer::SendBytes(std::vector<std::uint8_t> bytes) {
  {
    std::lock_guard lock(m_lock);
    m_output.push_back(Output{Output::Kind::Bytes, std::move(bytes), 0});
  }
  Wake();
}

void GameTestServer::SendFrame(std::uint16_t type, std::span<const std::uint8_t> payload) {
  SendBytes(Frame(type, payload));
}

// Goes through the queue, so bytes queued earlier are sent before the connection closes.
void GameTestServer::Close() {
  {
    std::lock_guard lock(m_lock);
    m_output.push_back(Output{Output::Kind::Close, {}, 0});
  }
  Wake();
}

void GameTestServer::Reset() {
  {
    std::lock_guard lock(m_lock);
    m_output.push_back(Output{Output::Kind::Reset, {}, 0});
  }
  Wake();
}

void GameTestServer::SetDribble(std::chrono::microseconds pause) {
  std::lock_guard lock(m_lock);
  m_dribble = pause;
}

// The wake makes Serve rebuild its poll set; otherwise a poll already waiting would keep the old
// setting.
void GameTestServer::SetReading(bool reading) {
  {
    std::lock_guard lock(m_lock);
    m_reading = reading;
  }
  Wake();
}

void GameTestServer::SetCloseAfterGreeting(bool close) {
  std::lock_guard lock(m_lock);
  m_closeAfterGreeting = close;
}

int GameTestServer::Connections() const {
  std::lock_guard lock(m_lock);
  return m_connections;
}

bool GameTestServer::IsPeerOpen() const {
  std::lock_guard lock(m_lock);
  return m_client >= 0;
}

std::vector<std::uint8_t> GameTestServer::Greeting() const {
  std::lock_guard lock(m_lock);
  return m_greeting;
}

std::vector<GameFrame> GameTestServer::Frames() const {
  std::lock_guard lock(m_lock);
  return m_frames;
}

std::size_t GameTestServer::FrameCount() const {
  std::lock_guard lock(m_lock);
  return m_frames.size();
}

std::size_t GameTestServer::BytesReceived() const {
  std::lock_guard lock(m_lock);
  return m_received;
}

std::size_t GameTestServer::PendingOutput() const {
  std::lock_guard lock(m_lock);
  std::size_t pending = 0;
  for (const Output& output : m_output) pending += output.bytes.size() - output.sent;
  // Close and Reset entries hold no bytes and add 0; bytes handed to the kernel no longer count.
  return pending;
}

void GameTestServer::Wake() const {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(m_wake, &one, sizeof one);
}

// Each pass builds the poll set under the lock, polls without it so the test's thread can queue
// work, then takes it again to read, accept and write. A descriptor of -1 is ignored by poll.
void GameTestServer::Serve() {
  for (;;) {
    pollfd waits[3] = {{m_wake, POLLIN, 0}, {m_listen, POLLIN, 0}, {-1, 0, 0}};
    int timeout = -1;
    {
      std::lock_guard lock(m_lock);
      if (m_stop) return;
      if (m_client >= 0) {
        waits[2].fd = m_client;
        if (m_reading) waits[2].events |= POLLIN;
        if (!m_output.empty()) {
          const auto now = std::chrono::steady_clock::now();
          // Rounded up: 300 microseconds left become 1 ms, where rounding down would give 0 and a
          // busy loop.
          if (m_dribble.count() > 0 && now < m_nextDribble)
            timeout = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(m_nextDribble - now).count());
          else
            waits[2].events |= POLLOUT;
        }
      }
    }
    if (poll(waits, 3, timeout) < 0 && errno != EINTR) return;
    if (waits[0].revents) {
      // Reading resets the counter; left set, it would make the next poll return at once.
      std::uint64_t count;
      [[maybe_unused]] const ssize_t got = read(m_wake, &count, sizeof count);
    }
    std::lock_guard lock(m_lock);
    if (m_stop) return;
    // The old connection is read before a new one replaces it: a client that sends and then connects
    // anew has its last frames recorded.
    // A poll made before reading was turned off may still report data: it waits too.
    const short readable = m_reading ? (POLLIN | POLLHUP | POLLERR) : (POLLHUP | POLLERR);
    if (m_client >= 0 && (waits[2].revents & readable)) ReadLocked();
    if (waits[1].revents & POLLIN) AcceptLocked();
    // Tried on every pass with a client, since a due dribble byte ends the poll by time-out with
    // no events.
    if (m_client >= 0) WriteLocked();
  }
}

void GameTestServer::AcceptLocked() {
  const int fd = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (fd < 0) return;
  // A new connection replaces the old one: the client only ever has one.
  if (m_client >= 0) close(m_client);
  m_client = fd;
  ++m_connections;
  // A new connection brings a new greeting, and half a frame of the old one must not join its
  // bytes. m_frames and m_received carry on across connections.
  m_greeting.clear();
  m_held.clear();
}

void GameTestServer::ReadLocked() {
  std::uint8_t buffer[65536];
  for (;;) {
    const ssize_t got = recv(m_client, buffer, sizeof buffer, 0);
    if (got > 0) {
      // The first six bytes of a connection are the greeting, however they are split: chunks of 4
      // and 10 put 4 and then 2 into it, and the other 8 count as received frame data.
      std::size_t used = 0;
      while (m_greeting.size() < 6 && used < static_cast<std::size_t>(got)) m_greeting.push_back(buffer[used++]);
      m_held.insert(m_held.end(), buffer + used, buffer + got);
      m_received += static_cast<std::size_t>(got) - used;
      ParseLocked();
      if (m_closeAfterGreeting && m_greeting.size() == 6) {
        CloseClientLocked(false);
        return;
      }
      // A short read means the socket was drained; later data is reported by the next poll.
      if (got < static_cast<ssize_t>(sizeof buffer)) return;
      continue;
    }
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
    CloseClientLocked(false);
    return;
  }
}

void GameTestServer::ParseLocked() {
  std::size_t at = 0;
  while (m_held.size() - at >= 2) {
    const std::size_t length = m_held[at] | (m_held[at + 1] << 8);
    // An incomplete frame stays in m_held for the next read. A length below 4 would wrap `length -
    // 4` around.
    if (length < 4 || m_held.size() - at < length) break;
    // The key bytes of the frame: the scrambler's own output over zeros.
    std::vector<std::uint8_t> zeros(length - 4), key(length);
    int keyLength = 0;
    m_key.EncrytBytes(zeros, 0, key, keyLength);
    GameFrame frame;
    // XOR with the same key bytes undoes the scrambling; the offsets match the frame, so key[2]
    // and key[3] cover the type. The two length bytes are read as they came.
    frame.type = static_cast<std::uint16_t>((m_held[at + 2] ^ key[2]) | ((m_held[at + 3] ^ key[3]) << 8));
    for (std::size_t i = 4; i < length; ++i) frame.payload.push_back(m_held[at + i] ^ key[i]);
    m_frames.push_back(std::move(frame));
    at += length;
  }
  m_held.erase(m_held.begin(), m_held.begin() + static_cast<std::ptrdiff_t>(at));
}

void GameTestServer::WriteLocked() {
  while (!m_output.empty() && m_client >= 0) {
    Output& output = m_output.front();
    if (output.kind != Output::Kind::Bytes) {
      // Read before the erase, which invalidates `output`.
      const bool reset = output.kind == Output::Kind::Reset;
      m_output.erase(m_output.begin());
      CloseClientLocked(reset);
      return;
    }
    const bool dribbling = m_dribble.count() > 0;
    if (dribbling && std::chrono::steady_clock::now() < m_nextDribble) return;
    const std::size_t want = dribbling ? 1 : output.bytes.size() - output.sent;
    // MSG_NOSIGNAL turns a vanished client into an error instead of a SIGPIPE that ends the test
    // process.
    const ssize_t sent = send(m_client, output.bytes.data() + output.sent, want, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0) {
      if (errno != EAGAIN && errno != EINTR) CloseClientLocked(false);
      return;
    }
    // A partial send resumes from here: 400 of 1000 bytes taken leaves 600 for the next round.
    output.sent += static_cast<std::size_t>(sent);
    if (output.sent == output.bytes.size()) m_output.erase(m_output.begin());
    if (dribbling) {
      m_nextDribble = std::chrono::steady_clock::now() + m_dribble;
      return;
    }
  }
}

void GameTestServer::CloseClientLocked(bool reset) {
  if (m_client < 0) return;
  if (reset) {
    // Linger on with time 0 makes close drop unsent data and send a reset instead of the normal
    // end.
    const linger abort{1, 0};
    setsockopt(m_client, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  }
  close(m_client);
  m_client = -1;
  // What was queued for the closed connection is not passed on to the next.
  m_output.clear();
}

}  // namespace test
