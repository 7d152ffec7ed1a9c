#include "framework/net/mapserver_lua.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/lua/Lua.h"
#include "framework/net/MapServer.h"

namespace {

// A message type is 16 bits on the wire; a script value outside that range would be cut silently.
std::uint16_t CodeId(lua_Integer codeID) {
  if (codeID < 0 || codeID > 0xFFFF)
    throw std::out_of_range("MapServer: message type " + std::to_string(codeID) + " is outside 0..65535");
  return static_cast<std::uint16_t>(codeID);
}

}  // namespace

void RegisterMapServerLua(engine::lua::LuaEnv& env) {
  env.Class<MapServer>("MapServer")
      .Static("Instance", []() -> MapServer& { return MapServer::Instance(); })
      .Method("ConnectionServer",
              [](MapServer& self, std::string ip, int port) { self.ConnectionServer(std::move(ip), port); })
      .Method("DisConnect", &MapServer::DisConnect)
      .Method("Send", [](MapServer& self, std::vector<std::uint8_t> data,
                         lua_Integer codeID) { return self.Send(data, CodeId(codeID)); })
      .Method("ImmediatelySend", [](MapServer& self, std::vector<std::uint8_t> data,
                                    lua_Integer codeID) { return self.ImmediatelySend(data, CodeId(codeID)); })
      .Method("IsConnected", &MapServer::IsConnected);
}
