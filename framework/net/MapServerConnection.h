// The game-server worker: the TCP client with the game's greeting, scrambled frames and failure hooks.
// Threads: as SocketClientConnection; ConnectSucceed and ConnectFail run on the worker thread, Send
// and ImmediatelySend on the main thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/system/DateTime.h"
#include "framework/net/SocketClientConnection.h"

class MapServerConnection : public NetWork::SocketClientConnection {
 public:
  // The greeting: "tcp" in UTF-16 little-endian, unframed and unscrambled.
  static constexpr std::uint8_t kGreeting[6] = {0x74, 0x00, 0x63, 0x00, 0x70, 0x00};

  // Stop, then no more reconnect requests from this worker.
  void Stop() override;
  // Appends one scrambled frame to the batch. False when refused: not connected (a connection found
  // broken asks for a reconnect), or the frame does not fit the batch (the scrambler does not step).
  bool Send(std::span<const std::uint8_t> bytes, std::uint16_t codeID) override;
  // Logs the failure and queues NetworkHelper::ConnectGameServerFailed on the main thread.
  void ConnectFail() override;
  // Logs the connect and sends the greeting straight on the socket, before anything else.
  bool ConnectSucceed() override;
  std::string GetConnectType() override { return "MapServer"; }

  // For the scripts; the framework neither reads nor writes it.
  engine::DateTime m_currentTime;
};
