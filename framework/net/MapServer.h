// The game-server connection as the scripts reach it: MapServer::Instance() owns at most one worker and
// its thread, and lets go of both on a disconnect without waiting (the thread keeps its worker alive
// until it has ended). Exported to the scripts. Main thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>

#include "framework/core/SingleInstance.h"
#include "framework/net/MapServerConnection.h"
#include "framework/net/ThreadBase.h"

class MapServer : public ThreadBase<MapServerConnection>, public SingleInstance<MapServer> {
 public:
  // Makes the first worker (its thread is started by the first connect); registers the shutdown that
  // stops the connection before the engine goes.
  MapServer();

  // Starts a worker thread when there is none running and hands it the address; the worker connects in
  // its next cycle. A worker that was stopped or whose thread has ended is replaced by a new pair.
  void ConnectionServer(std::string IPString, int port);
  // Stops the worker (its thread closes the socket and ends after its current cycle) and drops both.
  void DisConnect();
  // False when there is no worker or it refused the frame.
  bool Send(std::span<const std::uint8_t> data, std::uint16_t codeID);
  bool ImmediatelySend(std::span<const std::uint8_t> data, std::uint16_t codeID);
  bool IsConnected();

  // Disconnects the instance, if any, and waits (bounded by `timeout`) for every worker thread to end.
  static bool Shutdown(std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));
};

// Nothing uses it; it names the singleton's type for the scripts.
class MapServerConnectionInstance : public SingleInstance<MapServer> {};
