// One received message on its way to the scripts: the frame's type and its own copy of the payload.
// Threads: made on the splitting thread (worker or WebSocket callback) and handed over through
// MessageProcesser; InitAction and Process run on the main thread only.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/lua/Function.h"

class LuaMessage {
 public:
  using Action = engine::lua::Function<void(int, std::string_view)>;

  LuaMessage() = default;
  LuaMessage(int msgType, std::vector<std::uint8_t> stream) : m_luaMsgType(msgType), m_stream(std::move(stream)) {}

  // Binds "NetMessageMgr.Process" of the Lua host's globals; empty when the path does not name a
  // function (or there is no Lua environment yet).
  static void InitAction();

  // Delivers the message to the bound script function, binding it first when it is still empty. With no
  // function to call the message is dropped with an error line. A script error reaches the caller.
  void Process();

  int LuaMsgType() const { return m_luaMsgType; }
  void SetLuaMsgType(int value) { m_luaMsgType = value; }
  const std::vector<std::uint8_t>& Stream() const { return m_stream; }
  void SetStream(std::vector<std::uint8_t> value) { m_stream = std::move(value); }

  static inline Action action;

 private:
  int m_luaMsgType = 0;
  std::vector<std::uint8_t> m_stream;
};
