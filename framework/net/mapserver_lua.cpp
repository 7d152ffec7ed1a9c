#include "framework/net/mapserver_lua.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/lua/Lua.h"
#include "framework/net/MapServer.h"
#include "framework/net/MapServerConnection.h"
#include "framework/net/SocketClientConnection.h"

namespace {

// A message type is 16 bits on the wire; a script value outside that range would be cut silently.
std::uint16_t CodeId(std::int64_t codeID) {
  if (codeID < 0 || codeID > 0xFFFF)
    throw std::out_of_range("MapServer: message type " + std::to_string(codeID) + " is outside 0..65535");
  return static_cast<std::uint16_t>(codeID);
}

std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// A worker a script made: it runs on the thread that calls it, which is the main thread.
void ExportConnections(engine::lua::LuaEnv& env) {
  using NetWork::SocketClientConnection;
  using Connection = SocketClientConnection;
  env.Class<SocketClientConnection>("NetWork.SocketClientConnection")
      .SharedConstructor()
      .Method("Stop", &Connection::Stop)
      .Method("Init", &Connection::Init)
      .Method("Work", &Connection::Work)
      .Method("UnInit", &Connection::UnInit)
      .Method("ConnectServer", &Connection::ConnectServer)
      .Method("Connect", &Connection::Connect)
      .Method("receiveData", &Connection::receiveData)
      .Method("SendData", [](Connection& self) { return self.SendData(); })
      // The first `length` bytes of `data` straight onto the socket, outside the batch.
      .Method("SendData",
              [](Connection& self, std::string_view data, std::int64_t length) {
                if (length < 0 || static_cast<std::size_t>(length) > data.size())
                  throw std::out_of_range("SendData: length " + std::to_string(length) + " is outside 0.." +
                                          std::to_string(data.size()));
                return self.SendData(reinterpret_cast<const std::uint8_t*>(data.data()), static_cast<int>(length));
              })
      .Method("InvokeProcessNetWorkException", &Connection::InvokeProcessNetWorkException)
      .Method("IsConnected", &Connection::IsConnected)
      .Method("Send", [](Connection& self, std::string_view bytes,
                         std::int64_t codeID) { return self.Send(AsBytes(bytes), CodeId(codeID)); })
      .Method("ImmediatelySend",
              [](Connection& self, std::string_view data, std::int64_t codeID) {
                return self.ImmediatelySend(AsBytes(data), CodeId(codeID));
              })
      .Method("ConnectFail", &Connection::ConnectFail)
      .Method("ConnectSucceed", &Connection::ConnectSucceed)
      .Method("GetConnectType", &Connection::GetConnectType)
      // The reconnect hook and its argument, bound from the script module "NetworkHelper" when the
      // connection is made; a script may hand its own connection others.
      .Property("processNetWorkException", &Connection::processNetWorkException)
      .Property("scriptTable", &Connection::scriptTable);

  env.Class<MapServerConnection, SocketClientConnection>("MapServerConnection")
      .SharedConstructor()
      .Property("m_currentTime", &MapServerConnection::m_currentTime);
}

}  // namespace

void RegisterMapServerLua(engine::lua::LuaEnv& env) {
  env.Class<MapServer>("MapServer")
      .Singleton(&MapServer::Instance)
      .Method("ConnectionServer",
              [](MapServer& self, std::string ip, int port) { self.ConnectionServer(std::move(ip), port); })
      .Method("DisConnect", &MapServer::DisConnect)
      .Method("Send", [](MapServer& self, std::vector<std::uint8_t> data,
                         std::int64_t codeID) { return self.Send(data, CodeId(codeID)); })
      .Method("ImmediatelySend", [](MapServer& self, std::vector<std::uint8_t> data,
                                    std::int64_t codeID) { return self.ImmediatelySend(data, CodeId(codeID)); })
      .Method("IsConnected", &MapServer::IsConnected);
  env.Class<MapServerConnectionInstance>("MapServerConnectionInstance")
      .Singleton(&MapServerConnectionInstance::Instance);
  ExportConnections(env);
}
