#include "framework/net/net_lua.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/lua/Lua.h"
#include "framework/net/LuaMessage.h"
#include "framework/net/MessageBase.h"
#include "framework/net/MessageCreater.h"
#include "framework/net/MessageProcesser.h"
#include "framework/net/NetworkHelper.h"
#include "framework/net/ProtoCompromise.h"

namespace {

using engine::lua::LuaEnv;
using ByteArray = std::vector<std::uint8_t>;

std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void ExportMessages(LuaEnv& env) {
  env.Class<LuaMessage>("LuaMessage")
      .Constructor()
      .Static("InitAction", &LuaMessage::InitAction)
      // The script function the queue delivers to; a script may bind its own, or nil to unbind.
      .StaticProperty("action", &LuaMessage::action)
      .Method("Process", &LuaMessage::Process)
      .Property("LuaMsgType", &LuaMessage::LuaMsgType, &LuaMessage::SetLuaMsgType)
      .Property("Stream", &LuaMessage::Stream, &LuaMessage::SetStream);

  env.Class<MessageProcesser>("MessageProcesser")
      .Singleton(&MessageProcesser::Instance)
      .Method("AddMessage", [](MessageProcesser& self, const LuaMessage& message) { self.AddMessage(message); })
      .Method("Update", &MessageProcesser::Update);

  // The builders of typed messages cross only as what the splitter's table holds; no message class
  // exists for the scripts to build with.
  env.Class<NetWorkMessage::MessageBase::Builder>("NetWorkMessage.MessageBase.Builder");

  using NetWork::MessageCreater;
  env.Class<MessageCreater>("NetWork.MessageCreater")
      .SharedConstructor()
      .Constant("TYPESIZE", MessageCreater::TYPESIZE)
      // Read-only: the held count and the bytes behind it are the splitter's invariant. The buffer is
      // nil before Init.
      .Property("m_messageArr",
                [](const MessageCreater& self) -> std::optional<std::string_view> {
                  const std::span<const std::uint8_t> buffer = self.ReceiveBuffer();
                  if (buffer.empty()) return std::nullopt;
                  return std::string_view(reinterpret_cast<const char*>(buffer.data()), buffer.size());
                })
      .Property("m_messageLength", &MessageCreater::MessageLength)
      .Property("m_stream", &MessageCreater::LastPayload)
      .Property("m_MessageClassNameTable", [](const MessageCreater& self) { return self.m_MessageClassNameTable; })
      .Method("Init", &MessageCreater::Init)
      .Method("AddMessage",
              [](MessageCreater& self, std::string_view arr, int length) { self.AddMessage(AsBytes(arr), length); })
      .Method("Work", &MessageCreater::Work)
      .Method("ParseMessage", [](MessageCreater& self, int type, std::string_view stream) {
        self.ParseMessage(type, ByteArray(stream.begin(), stream.end()));
      });
}

void ExportScrambler(LuaEnv& env) {
  env.Class<ProtoCompromise>("ProtoCompromise")
      .Singleton(&ProtoCompromise::Instance)
      .Property("k1", &ProtoCompromise::k1)
      .Property("k2", &ProtoCompromise::k2)
      .Property("k3", &ProtoCompromise::k3)
      .Method("Reset", &ProtoCompromise::Reset)
      // The batch is a string whose length is its capacity; Lua strings cannot change in place, so the
      // batch and its new length come back (both unchanged when the frame is refused).
      .Method("EncrytBytes", [](ProtoCompromise& self, std::string_view bytes, std::uint16_t codeID,
                                std::string_view sendData, int sendLength) {
        ByteArray batch(sendData.begin(), sendData.end());
        self.EncrytBytes(AsBytes(bytes), codeID, batch, sendLength);
        return std::make_tuple(batch, sendLength);
      });
}

void ExportHelper(LuaEnv& env) {
  env.Class<NetworkHelper>("NetworkHelper")
      .Constructor()
      .Static("ConnectGameServer", &NetworkHelper::ConnectGameServer)
      .Static("Send",
              [](std::string_view data, std::uint16_t codeID) { return NetworkHelper::Send(AsBytes(data), codeID); })
      .Static("ImmediatelySend",
              [](std::string_view data, std::uint16_t codeID) {
                return NetworkHelper::ImmediatelySend(AsBytes(data), codeID);
              })
      .Static("NotReachable", &NetworkHelper::NotReachable)
      .Static("ConnectGameServerSuccessful", &NetworkHelper::ConnectGameServerSuccessful)
      .Static("ConnectGameServerFailed", &NetworkHelper::ConnectGameServerFailed)
      // Takes the scripts' exception object and, like the other hooks, does nothing with it.
      .Static("NetworkException", [](const engine::lua::Value&) { NetworkHelper::NetworkException(); })
      .Static("RepeatLogin", &NetworkHelper::RepeatLogin);
}

}  // namespace

void RegisterNetLua(LuaEnv& env) {
  ExportMessages(env);
  ExportScrambler(env);
  ExportHelper(env);
}
