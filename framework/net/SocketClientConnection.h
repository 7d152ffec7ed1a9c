// The TCP client of a game-server connection, run as a worker: it connects to a numeric IPv4 address,
// then every cycle reads what has arrived, flushes the batch of frames the main thread queued, and
// cuts the received bytes into messages for the scripts.
// Threads:
//   - worker thread: Work, Connect, receiveData, the flush in a cycle, UnInit (on its way out), and
//     the close of the socket (always there, so a descriptor is never closed under another call);
//   - main thread: the constructor, ConnectServer, Send, ImmediatelySend, IsConnected, Stop.
// The send batch, its length and the socket descriptor as sends see it are guarded by m_socketLock;
// the worker takes the action queue's lock inside it (a reconnect request during a flush), the main
// thread takes it inside the message-list lock (a script handler that sends while messages drain).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "engine/lua/Table.h"
#include "framework/net/IThreadWorkerBase.h"
#include "framework/net/MessageCreater.h"

namespace NetWork {

class SocketClientConnection : public IThreadWorkerBase {
 public:
  static constexpr int kReadBufferSize = 20480;
  static constexpr int kSendBufferSize = 20480;
  // The receive buffer the kernel is asked for: what a cycle can take into the splitter, with room to
  // spare, since the default holds far less than a cycle's worth.
  static constexpr int kSocketReceiveBuffer = 2 * MessageCreater::kReceiveBufferSize;
  // The run setting that overrides the 30 ms cycle (tests run it faster).
  static constexpr const char* kCycleSetting = "network.cycleMilliseconds";

  using ReconnectAction = std::function<void(engine::lua::Table)>;

  // Binds the reconnect hook to "DoReconnect" of the script singleton "NetworkHelper" when the Lua
  // host is up (an empty hook otherwise), and takes the cycle period from the run's settings.
  SocketClientConnection();
  ~SocketClientConnection() override;

  // Makes a new frame splitter.
  void Init() override;
  void Work() override;
  // Closes the socket ("socket关闭" when it was connected), clears the connected flag and the batch.
  // Runs on the worker thread; on any other thread while a worker thread exists, it only wakes it.
  void UnInit() override;
  // Stop flag, then wakes every blocked call of the worker: the worker closes the socket itself.
  void Stop() override;

  // Stores the address; the worker connects in its next cycle (one attempt per request).
  void ConnectServer(std::string IP, int Port);
  bool Connect(const std::string& IP, int Port);
  // Reads what has arrived, never more than the splitter has room for. False on a break: the peer
  // closed (seen even when the client only receives) or a receive error.
  bool receiveData();
  // Flush: sends what is pending in the batch, under the socket lock.
  bool SendData();
  // Sends `length` bytes of `data` without blocking, under the socket lock. False on a hard error (the
  // connection is broken).
  bool SendData(const std::uint8_t* data, int length);

  // Queues one reconnect request ("DoReconnect" on the main thread); never once the worker is stopped,
  // and a request still queued when it stops is dropped when the queue runs.
  void InvokeProcessNetWorkException();
  bool IsConnected();

  // Appends one plain frame to the batch. False when the frame is refused: not connected, or it does
  // not fit the batch's free room (logged; nothing is appended).
  virtual bool Send(std::span<const std::uint8_t> bytes, std::uint16_t codeID);
  virtual void ConnectFail() {}
  // The greeting. False when it could not be sent (the connect then fails).
  virtual bool ConnectSucceed() { return true; }
  virtual std::string GetConnectType() { return std::string(); }
  // Sends at once on the caller's thread: pending frames first, then this one.
  virtual bool ImmediatelySend(std::span<const std::uint8_t> data, std::uint16_t codeID);

  // Bytes pending in the batch (tests and back-pressure).
  int PendingBytes();

  ReconnectAction processNetWorkException;
  engine::lua::Table scriptTable;

 protected:
  // The socket still reports connected: the descriptor is open and neither side has seen it end.
  // Caller holds the socket lock.
  bool SocketReportsConnected() const;
  // SendData with the socket lock already held. What the kernel does not take of the batch stays at its
  // front for the next flush.
  bool SendLocked(const std::uint8_t* data, int length);
  // Appends under the lock already held: refuses a frame that does not fit before anything changes.
  bool FitsBatch(std::size_t payloadLength) const;
  // Sends all of `bytes` on the blocking socket, outside the batch (the greeting). False on failure.
  bool SendDirect(std::span<const std::uint8_t> bytes);
  // The connection broke: flags cleared, one reconnect request; the socket is closed by the worker.
  void Break();
  void CloseSocket();

  std::mutex m_socketLock;
  int m_socket = -1;
  std::vector<std::uint8_t> m_result;
  std::vector<std::uint8_t> m_sendData;
  int m_sendLength = 0;
  std::unique_ptr<MessageCreater> m_creater;
  std::atomic<bool> m_isConnect{false};
  std::mutex m_requestLock;
  std::string m_ip;
  int m_port = 0;
  bool m_isInit = false;
  std::atomic<bool> m_isWorking{false};
  // Set on the worker when a receive or send found the connection broken; the cycle closes the socket.
  std::atomic<bool> m_broken{false};
  // Shared with this worker's queued reconnect request, which runs only while it still holds true: the
  // request is made on the worker thread, the stop on the main thread, and the scripts must not be told
  // to reconnect a connection they have already dropped. Its address keys the request, so a later worker
  // allocated where this one was never finds its own request taken for this one's.
  std::shared_ptr<std::atomic<bool>> m_requestsLive = std::make_shared<std::atomic<bool>>(true);
};

}  // namespace NetWork
