// The scripts' face of the game-server connection: connect, send, send at once, and the hooks the
// connection code calls (they do nothing here; the scripts learn of events through their own module).
// Exported to the scripts. Main thread only (the connection queues its hook calls onto it).
#pragma once

#include <cstdint>
#include <span>
#include <string>

class NetworkHelper {
 public:
  NetworkHelper() = default;

  // Drops any earlier connection (its pending batch and its thread) and starts a new worker on the
  // address.
  static void ConnectGameServer(std::string ip, int port);
  // A scrambled frame appended to the batch, sent by the worker's next cycle. False when refused.
  static bool Send(std::span<const std::uint8_t> data, std::uint16_t codeID);
  // Sent on the caller's thread at once, behind any frame still pending. False when refused.
  static bool ImmediatelySend(std::span<const std::uint8_t> data, std::uint16_t codeID);

  static void NotReachable() {}
  static void ConnectGameServerSuccessful() {}
  // Queued on the main thread when a connect fails.
  static void ConnectGameServerFailed() {}
  static void NetworkException() {}
  static void RepeatLogin() {}
};
