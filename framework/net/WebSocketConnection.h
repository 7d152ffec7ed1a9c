// The WebSocket transport to the game server: the scripts connect to "ws://{host}:{port}", send
// messages of the 6-byte header of WebSocketMessage (one binary WebSocket message per Send) and
// receive through a frame splitter of its own into the same message queue as the TCP connection, so
// the receiving scripts see no difference between the two.
// Threads:
//   - main thread: every public member (the scripts' calls), and the fields m_sendData and
//     m_sendLength. Send and ImmediatelySend build the message there (stepping the shared scrambler
//     state, which only the main thread touches) and hand it to the I/O thread's write queue;
//     Connect, Close and Init are handed over the same way, in call order.
//   - the I/O thread (one, started by the first Connect): the Beast client, every one of its
//     handlers (the open, error and close log lines), the write queue (one write outstanding) and the
//     frame splitter (m_creater.AddMessage and Work), whose messages go to MessageProcesser.
// Shutdown (the Player's shutdown hook, and Destroy) closes the client and joins the I/O thread; the
// next Connect starts a new one.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/core/SingleInstance.h"
#include "framework/net/WebSocketMessage.h"

class WebSocketConnection : public SingleInstance<WebSocketConnection> {
 public:
  using CheckWordFunction = WebSocketMessage::CheckWordFunction;

  // A handshake (or a close handshake) that takes longer gives up: a server that accepts the socket
  // and then says nothing must not hold a connection open for ever.
  static constexpr std::chrono::seconds kHandshakeTimeout{10};

  // Makes the splitter and runs Init.
  WebSocketConnection();
  ~WebSocketConnection() override;
  WebSocketConnection(const WebSocketConnection&) = delete;
  WebSocketConnection& operator=(const WebSocketConnection&) = delete;

  // "ws://{host}:{port}".
  static std::string Address(const std::string& host, int port);

  // A new frame splitter state: any held partial frame is dropped.
  void Init() override;
  // Logs the address to the console error log, closes the previous client (its handlers no longer
  // report anything), runs m_creater.Init() and opens a client for the address. A port outside
  // 1..65535 gets the error line ("OnError连接失败,reason:...") and nothing is opened or closed.
  void Connect(std::string IPString, int port);
  // Closes the current client once the messages sent before the call are written.
  void Close();
  // Builds one message (stepping the shared scrambler state once) and queues it for writing. Refused
  // with an error line and false, before the state steps, while the connection is not open or when the
  // payload is longer than WebSocketMessage::kMaxPayloadLength.
  bool Send(std::span<const std::uint8_t> bytes, std::uint16_t codeID);
  // The same as Send: every message leaves as soon as the ones before it are written.
  bool ImmediatelySend(std::span<const std::uint8_t> bytes, std::uint16_t codeID);
  // Whether the client of the last Connect has opened and not ended (the scripts may poll it before
  // they send).
  bool IsConnected() const;

  // The check word of the messages sent from now on (the default: WebSocketMessage::DefaultCheckWord).
  void SetCheckWord(CheckWordFunction checkWord);

  // Closes every client at once and joins the I/O thread. True when no I/O thread runs afterwards.
  bool Shutdown();
  // Shuts down, then forgets the instance.
  void Destroy() override;

  // The last message sent and its length; the scripts may read and write both.
  std::vector<std::uint8_t> m_sendData;
  int m_sendLength = 0;

 private:
  struct Io;
  void EnsureThread();

  CheckWordFunction m_checkWord;
  // The I/O thread's side: the Beast client, the splitter, the write queue.
  std::unique_ptr<Io> m_io;
};
