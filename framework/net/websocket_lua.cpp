#include "framework/net/websocket_lua.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/lua/Lua.h"
#include "framework/net/WebSocketConnection.h"

namespace {

// A message type is 16 bits on the wire; a script value outside that range would be cut silently.
std::uint16_t MessageType(std::int64_t codeID) {
  if (codeID < 0 || codeID > 0xFFFF)
    throw std::out_of_range("WebSocketConnection: message type " + std::to_string(codeID) + " is outside 0..65535");
  return static_cast<std::uint16_t>(codeID);
}

// A port far outside the range still reaches Connect, which refuses it with its own line.
int PortOf(std::int64_t port) {
  if (port < std::numeric_limits<int>::min() || port > std::numeric_limits<int>::max()) return -1;
  return static_cast<int>(port);
}

}  // namespace

void RegisterWebSocketLua(engine::lua::LuaEnv& env) {
  using W = WebSocketConnection;
  env.Class<W>("WebSocketConnection")
      .Singleton(&W::Instance)
      .Method("Init", &W::Init)
      .Method("Connect",
              [](W& self, std::string IPString, std::int64_t port) { self.Connect(std::move(IPString), PortOf(port)); })
      .Method("Close", &W::Close)
      .Method("Send", [](W& self, const std::vector<std::uint8_t>& bytes,
                         std::int64_t codeID) { return self.Send(bytes, MessageType(codeID)); })
      .Method("ImmediatelySend", [](W& self, const std::vector<std::uint8_t>& bytes,
                                    std::int64_t codeID) { return self.ImmediatelySend(bytes, MessageType(codeID)); })
      .Method("IsConnected", &W::IsConnected)
      .Property("m_sendData", &W::m_sendData)
      .Property("m_sendLength", &W::m_sendLength);
}
