// Threads: Work, Connect, receiveData, CloseSocket and UnInit (from Run) on the worker thread; the
// constructor, ConnectServer, Send, ImmediatelySend, IsConnected and Stop on the main thread; the two
// SendData forms on either, always under m_socketLock (see the header).
#include "framework/net/SocketClientConnection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <string>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Player.h"
#include "framework/core/ActionList.h"
#include "framework/core/DebugHelper.h"
#include "framework/scripting/LuaManager.h"

namespace NetWork {

namespace {

using GameCommon::DebugTools::DebugHelper;
using GameCommon::DebugTools::DebugTypeEnum;

std::string ErrorText(int code) { return std::to_string(code) + " " + std::strerror(code); }

}  // namespace

SocketClientConnection::SocketClientConnection() : m_result(kReadBufferSize), m_sendData(kSendBufferSize) {
  if (const engine::Player* player = engine::Player::Current())
    SetCyclePeriod(std::chrono::milliseconds(std::max(1, player->settings().GetInt(kCycleSetting, 30))));
  engine::lua::LuaEnv* env = LuaManager::GetUniqueEnv();
  if (!env || env->IsDisposed()) return;
  // Without the script module the connection still works; only its reconnect requests go unheard.
  try {
    scriptTable = LuaManager::Instance().GetLuaSingleton("NetworkHelper");
    if (scriptTable.IsNil()) return;
    const auto doReconnect = scriptTable.GetFunction<void(engine::lua::Table)>(std::string("DoReconnect"));
    if (!doReconnect.IsNil()) processNetWorkException = [doReconnect](engine::lua::Table table) { doReconnect(table); };
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("NetworkHelper: no reconnect hook: ") + e.what());
  }
}

SocketClientConnection::~SocketClientConnection() {
  // Only a worker whose thread never ran still holds a descriptor here.
  if (m_socket >= 0) close(m_socket);
}

void SocketClientConnection::Init() {
  try {
    m_creater = std::make_unique<MessageCreater>();
    m_creater->Init();
  } catch (const std::exception& e) {
    m_creater.reset();
    DebugHelper::LogError(DebugTypeEnum::RunningLog, std::string("socket Create catch Exception ,") + e.what());
  }
}

void SocketClientConnection::ConnectServer(std::string IP, int Port) {
  std::lock_guard lock(m_requestLock);
  m_ip = std::move(IP);
  m_port = Port;
  m_isInit = false;
}

void SocketClientConnection::Work() {
  if (m_broken.exchange(false)) CloseSocket();
  if (m_isConnect) {
    try {
      receiveData();
      if (!m_broken) SendData();
      // Frames that arrived before a break are still handed on; a bad length field ends the stream.
      if (m_creater && !m_creater->Work()) Break();
    } catch (const std::exception& e) {
      DebugHelper::Log(DebugTypeEnum::NetWorkLog, e.what());
    }
    if (m_broken.exchange(false)) CloseSocket();
    return;
  }
  std::string ip;
  int port = 0;
  {
    std::lock_guard lock(m_requestLock);
    if (m_isInit || m_ip.empty() || m_port == 0) return;
    ip = std::exchange(m_ip, std::string());
    port = std::exchange(m_port, 0);
  }
  if (!Connect(ip, port)) m_shouldStop = true;
}

bool SocketClientConnection::Connect(const std::string& IP, int Port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(Port));
  // Only a numeric address: a name lookup would block the worker for as long as the resolver likes.
  if (Port <= 0 || Port > 65535 || inet_pton(AF_INET, IP.c_str(), &address.sin_addr) != 1) {
    engine::Debug::LogError("连接失败 " + std::to_string(EINVAL) + " not a numeric IPv4 address and port: '" + IP +
                            "' " + std::to_string(Port));
    ConnectFail();
    return false;
  }
  // A connect over an open connection replaces it.
  CloseSocket();
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_TCP);
  if (fd < 0) {
    engine::Debug::LogError("连接失败 " + ErrorText(errno));
    ConnectFail();
    return false;
  }
  // Before the connect, so that the window the handshake offers already fits a cycle's worth.
  const int receiveBuffer = kSocketReceiveBuffer;
  setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  {
    std::lock_guard lock(m_socketLock);
    m_socket = fd;
  }

  int error = 0;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) < 0) error = errno;
  if (error == EINPROGRESS) {
    // The system's connect time-out applies; a stop ends the wait at once.
    pollfd waits[2] = {{fd, POLLOUT, 0}, {WakeDescriptor(), POLLIN, 0}};
    int ready;
    do ready = poll(waits, 2, -1);
    while (ready < 0 && errno == EINTR);
    socklen_t length = sizeof error;
    if (ready < 0)
      error = errno;
    else if (waits[1].revents != 0)
      error = ECANCELED;
    else if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) < 0)
      error = errno;
  }
  if (error == 0 && ShouldStop()) error = ECANCELED;
  if (error != 0) {
    CloseSocket();
    // A connect that a disconnect cut short is no failure to report: the scripts asked for it.
    if (error == ECANCELED) return false;
    engine::Debug::LogError("连接失败 " + ErrorText(error));
    ConnectFail();
    return false;
  }

  Init();
  bool greeted = false;
  try {
    greeted = ConnectSucceed();
  } catch (const std::exception& e) {
    engine::Debug::LogError(e.what());
    DebugHelper::LogError(
        DebugTypeEnum::NetWorkLog,
        "engine objects must not be used from the connection's worker thread (asynchronous operation)");
  }
  if (!greeted || ShouldStop()) {
    // Nothing but the greeting may open the stream, so a connection without it is given up.
    CloseSocket();
    if (!ShouldStop()) ConnectFail();
    return false;
  }
  {
    std::lock_guard lock(m_requestLock);
    m_isInit = true;
  }
  m_isWorking = true;
  m_isConnect = true;
  return true;
}

bool SocketClientConnection::receiveData() {
  if (!m_creater) return true;
  for (;;) {
    // Never more than the splitter can hold: what does not fit stays in the kernel for the next cycle.
    const int room = std::min(m_creater->FreeRoom(), kReadBufferSize);
    if (room <= 0) return true;
    const ssize_t got = recv(m_socket, m_result.data(), static_cast<std::size_t>(room), MSG_DONTWAIT);
    if (got > 0) {
      m_creater->AddMessage(std::span<const std::uint8_t>(m_result.data(), static_cast<std::size_t>(got)));
      continue;
    }
    if (got == 0) {
      DebugHelper::LogError(DebugTypeEnum::NetWorkLog, "receive Data length is 0");
      Break();
      return false;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
    DebugHelper::LogError(DebugTypeEnum::NetWorkLog, "socket receive data catch Exception : " + ErrorText(errno));
    Break();
    return false;
  }
}

bool SocketClientConnection::SendData() {
  std::lock_guard lock(m_socketLock);
  if (m_sendLength == 0) return true;
  return SendLocked(m_sendData.data(), m_sendLength);
}

bool SocketClientConnection::SendData(const std::uint8_t* data, int length) {
  std::lock_guard lock(m_socketLock);
  return SendLocked(data, length);
}

bool SocketClientConnection::SendLocked(const std::uint8_t* data, int length) {
  if (!SocketReportsConnected()) {
    if (m_isWorking) Break();
    return false;
  }
  int sent = 0;
  while (sent < length) {
    const ssize_t n = send(m_socket, data + sent, static_cast<std::size_t>(length - sent), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<int>(n);
      continue;
    }
    if (n == 0) {
      DebugHelper::LogError(DebugTypeEnum::NetWorkLog, "send data length is 0");
      break;
    }
    if (errno == EINTR) continue;
    // A peer that reads slowly: the rest waits in the batch for the next flush.
    if (errno == EAGAIN || errno == EWOULDBLOCK) break;
    const int code = errno;
    DebugHelper::LogError(DebugTypeEnum::NetWorkLog,
                          "socket Send data catch Exception, code is " + std::to_string(code));
    DebugHelper::LogError(DebugTypeEnum::NetWorkLog,
                          std::string("socket Send data catch Exception, code is ") + std::strerror(code));
    Break();
    return false;
  }
  // The next flush goes on from the first byte the kernel has not taken, so none is sent twice.
  if (data == m_sendData.data()) {
    std::memmove(m_sendData.data(), m_sendData.data() + sent, static_cast<std::size_t>(length - sent));
    m_sendLength = length - sent;
  }
  return true;
}

void SocketClientConnection::InvokeProcessNetWorkException() {
  if (ShouldStop() || !processNetWorkException) return;
  ActionList::Instance().Add<engine::lua::Table>(
      ActionKey(m_requestsLive.get()),
      [hook = processNetWorkException, live = m_requestsLive](engine::lua::Table table) {
        if (live->load(std::memory_order_acquire)) hook(std::move(table));
      },
      scriptTable);
}

bool SocketClientConnection::IsConnected() {
  std::lock_guard lock(m_socketLock);
  return m_isConnect && SocketReportsConnected();
}

bool SocketClientConnection::FitsBatch(std::size_t payloadLength) const {
  return payloadLength + 4 <= static_cast<std::size_t>(kSendBufferSize - m_sendLength);
}

bool SocketClientConnection::Send(std::span<const std::uint8_t> bytes, std::uint16_t codeID) {
  std::lock_guard lock(m_socketLock);
  if (!m_isConnect || !SocketReportsConnected()) {
    DebugHelper::LogError(DebugTypeEnum::NetWorkLog, "Connected is false");
    if (m_isConnect && m_socket < 0) {
      m_isWorking = false;
      m_isConnect = false;
    }
    return false;
  }
  if (!FitsBatch(bytes.size())) {
    DebugHelper::LogError(DebugTypeEnum::NetWorkLog, "send batch has no room for the frame of type " +
                                                         std::to_string(codeID) + " with " +
                                                         std::to_string(bytes.size()) + " bytes: refused");
    return false;
  }
  std::uint8_t* out = m_sendData.data() + m_sendLength;
  const auto total = static_cast<std::uint16_t>(static_cast<std::int16_t>(bytes.size()) + 4);
  out[0] = static_cast<std::uint8_t>(total & 0xFF);
  out[1] = static_cast<std::uint8_t>(total >> 8);
  out[2] = static_cast<std::uint8_t>(codeID & 0xFF);
  out[3] = static_cast<std::uint8_t>(codeID >> 8);
  if (!bytes.empty()) std::memcpy(out + 4, bytes.data(), bytes.size());
  m_sendLength += static_cast<int>(bytes.size()) + 4;
  return true;
}

bool SocketClientConnection::ImmediatelySend(std::span<const std::uint8_t> data, std::uint16_t codeID) {
  {
    std::lock_guard lock(m_socketLock);
    if (m_socket < 0) return false;
  }
  // What is pending goes first: a frame sent at once never overtakes one queued before it.
  SendData();
  if (!Send(data, codeID)) return false;
  return SendData();
}

int SocketClientConnection::PendingBytes() {
  std::lock_guard lock(m_socketLock);
  return m_sendLength;
}

bool SocketClientConnection::SocketReportsConnected() const {
  if (m_socket < 0) return false;
  pollfd state{m_socket, 0, 0};
  if (poll(&state, 1, 0) < 0) return false;
  return (state.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0;
}

bool SocketClientConnection::SendDirect(std::span<const std::uint8_t> bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = send(m_socket, bytes.data() + sent, bytes.size() - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
    // The same one-second bound a blocking socket's send time-out would give; a stop wakes it.
    pollfd waits[2] = {{m_socket, POLLOUT, 0}, {WakeDescriptor(), POLLIN, 0}};
    if (poll(waits, 2, 1000) <= 0 || waits[1].revents != 0) return false;
  }
  return true;
}

void SocketClientConnection::Break() {
  m_broken = true;
  m_isConnect = false;
  if (m_isWorking.exchange(false)) InvokeProcessNetWorkException();
}

void SocketClientConnection::CloseSocket() {
  std::lock_guard lock(m_socketLock);
  if (m_socket >= 0) {
    if (m_isConnect) engine::Debug::LogError("socket关闭");
    shutdown(m_socket, SHUT_RDWR);
    close(m_socket);
    m_socket = -1;
  }
  m_isConnect = false;
  m_sendLength = 0;
}

void SocketClientConnection::UnInit() {
  // A thread still inside Run may be reading the descriptor: it closes it itself on its way out.
  if (IsRunning() && !OnWorkerThread()) {
    IThreadWorkerBase::Stop();
    return;
  }
  CloseSocket();
}

void SocketClientConnection::Stop() {
  m_requestsLive->store(false, std::memory_order_release);
  IThreadWorkerBase::Stop();
}

}  // namespace NetWork
