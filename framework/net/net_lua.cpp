#include "framework/net/net_lua.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/lua/Lua.h"
#include "framework/net/ClassFinder.h"
#include "framework/net/LuaMessage.h"
#include "framework/net/MemoryStream.h"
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

  // The typed road: a stream made from a byte string, the message classes the finder lists, their
  // builders and the messages those make.
  env.Class<MemoryStream>("MemoryStream")
      .Constructor<>()
      .Constructor([](std::vector<std::uint8_t> bytes) { return MemoryStream(std::move(bytes)); })
      .Property("Length", &MemoryStream::Length)
      .Property("Position", &MemoryStream::Position, &MemoryStream::SetPosition)
      .Method("ToArray", &MemoryStream::ToArray);
  using NetWorkMessage::MessageBase;
  env.Class<MessageBase>("NetWorkMessage.MessageBase")
      .Method("process", &MessageBase::process)
      .Method("Create", [](MessageBase& self, const MemoryStream& stream) { self.Create(stream.Remaining()); })
      .Method("Release", &MessageBase::Release)
      .Method("ClassName", &MessageBase::ClassName);
  env.Class<MessageBase::Builder>("NetWorkMessage.MessageBase.Builder")
      .Method("Create", &MessageBase::Builder::Create)
      .Method("TypeName", &MessageBase::Builder::TypeName);
  env.Class<ClassFinder::Finder>("ClassFinder.Finder")
      // The table comes back as the result.
      .Static("FindClassByID",
              [](std::string_view spaceName) {
                ClassFinder::Finder::Table table;
                ClassFinder::Finder::FindClassByID(spaceName, table);
                return table;
              })
      .Static("GetClasses", &ClassFinder::Finder::GetClasses);

  env.Class<MessageProcesser>("MessageProcesser")
      .Singleton(&MessageProcesser::Instance)
      .Method("AddMessage", [](MessageProcesser& self, const LuaMessage& message) { self.AddMessage(message); })
      .Method("AddMessage",
              [](MessageProcesser& self, std::shared_ptr<MessageBase> message) { self.AddMessage(std::move(message)); })
      .Method("Update", &MessageProcesser::Update);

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
      // A byte string takes the script road, a stream the typed one.
      .Method("ParseMessage",
              [](MessageCreater& self, int type, std::string_view stream) {
                self.ParseMessage(type, ByteArray(stream.begin(), stream.end()));
              })
      .Method("ParseMessage", [](MessageCreater& self, int type, const MemoryStream& stream) {
        self.ParseMessage(type, stream.Remaining());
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
