/*
 * Forwards static calls to the single MapServer instance, which holds the connection, and returns
 * its send results unchanged.
 */
#include "framework/net/NetworkHelper.h"

#include <utility>

#include "framework/core/DebugHelper.h"
#include "framework/net/MapServer.h"

using GameCommon::DebugTools::DebugHelper;
using GameCommon::DebugTools::DebugTypeEnum;

void NetworkHelper::ConnectGameServer(std::string ip, int port) {
  MapServer& server = MapServer::Instance();
  server.DisConnect();
  server.ConnectionServer(std::move(ip), port);
  // Written once ConnectionServer returns, which does not yet mean connected: a failed connect is
  // reported later through ConnectGameServerFailed.
  DebugHelper::Log(DebugTypeEnum::NetWorkLog, "ConnectGameServer");
}

bool NetworkHelper::Send(std::span<const std::uint8_t> data, std::uint16_t codeID) {
  return MapServer::Instance().Send(data, codeID);
}

bool NetworkHelper::ImmediatelySend(std::span<const std::uint8_t> data, std::uint16_t codeID) {
  return MapServer::Instance().ImmediatelySend(data, codeID);
}
