// The script contract of the network's exports: the frames and the message queue, the scrambler, the
// game-server connection, the HTTP helpers and the records they fill, each member in the shape the
// game's scripts use it, checked against the registered binding.
#include <gtest/gtest.h>

#include "support/ProcessReset.h"
#include "support/ScriptContract.h"

namespace {

using test::MemberKind;

constexpr test::ScriptMember kNetContract[] = {
    // The frames, the message queue and the scrambler.
    {"NetWork.MessageCreater", "New", MemberKind::Constructor},
    {"NetWork.MessageCreater", "TYPESIZE", MemberKind::Constant},
    {"NetWork.MessageCreater", "m_messageArr", MemberKind::ReadOnlyProperty},
    {"NetWork.MessageCreater", "m_messageLength", MemberKind::ReadOnlyProperty},
    {"NetWork.MessageCreater", "m_MessageClassNameTable", MemberKind::ReadOnlyProperty},
    {"NetWork.MessageCreater", "m_stream", MemberKind::ReadOnlyProperty},
    {"NetWork.MessageCreater", "Init", MemberKind::Method},
    {"NetWork.MessageCreater", "AddMessage", MemberKind::Method},
    {"NetWork.MessageCreater", "Work", MemberKind::Method},
    {"NetWork.MessageCreater", "ParseMessage", MemberKind::Method},
    {"LuaMessage", "New", MemberKind::Constructor},
    {"LuaMessage", "LuaMsgType", MemberKind::WritableProperty},
    {"LuaMessage", "Stream", MemberKind::WritableProperty},
    {"LuaMessage", "action", MemberKind::WritableStaticProperty},
    {"LuaMessage", "InitAction", MemberKind::StaticMethod},
    {"LuaMessage", "Process", MemberKind::Method},
    {"MessageProcesser", "Instance", MemberKind::ReadOnlyStaticProperty},
    {"MessageProcesser", "AddMessage", MemberKind::Method},
    {"MessageProcesser", "Update", MemberKind::Method},
    {"NetworkHelper", "New", MemberKind::Constructor},
    {"NetworkHelper", "ConnectGameServer", MemberKind::StaticMethod},
    {"NetworkHelper", "Send", MemberKind::StaticMethod},
    {"NetworkHelper", "ImmediatelySend", MemberKind::StaticMethod},
    {"NetworkHelper", "NotReachable", MemberKind::StaticMethod},
    {"NetworkHelper", "ConnectGameServerSuccessful", MemberKind::StaticMethod},
    {"NetworkHelper", "ConnectGameServerFailed", MemberKind::StaticMethod},
    {"NetworkHelper", "NetworkException", MemberKind::StaticMethod},
    {"NetworkHelper", "RepeatLogin", MemberKind::StaticMethod},
    {"ProtoCompromise", "Instance", MemberKind::ReadOnlyStaticProperty},
    {"ProtoCompromise", "k1", MemberKind::WritableProperty},
    {"ProtoCompromise", "k2", MemberKind::WritableProperty},
    {"ProtoCompromise", "k3", MemberKind::WritableProperty},
    {"ProtoCompromise", "Reset", MemberKind::Method},
    {"ProtoCompromise", "EncrytBytes", MemberKind::Method},

    // The game-server connection.
    {"MapServer", "Instance", MemberKind::ReadOnlyStaticProperty},
    {"MapServer", "ConnectionServer", MemberKind::Method},
    {"MapServer", "DisConnect", MemberKind::Method},
    {"MapServer", "Send", MemberKind::Method},
    {"MapServer", "ImmediatelySend", MemberKind::Method},
    {"MapServer", "IsConnected", MemberKind::Method},
    {"MapServerConnectionInstance", "Instance", MemberKind::ReadOnlyStaticProperty},
    {"NetWork.SocketClientConnection", "New", MemberKind::Constructor},
    {"NetWork.SocketClientConnection", "Stop", MemberKind::Method},
    {"NetWork.SocketClientConnection", "Init", MemberKind::Method},
    {"NetWork.SocketClientConnection", "Work", MemberKind::Method},
    {"NetWork.SocketClientConnection", "UnInit", MemberKind::Method},
    {"NetWork.SocketClientConnection", "ConnectServer", MemberKind::Method},
    {"NetWork.SocketClientConnection", "Connect", MemberKind::Method},
    {"NetWork.SocketClientConnection", "receiveData", MemberKind::Method},
    {"NetWork.SocketClientConnection", "SendData", MemberKind::Method},
    {"NetWork.SocketClientConnection", "InvokeProcessNetWorkException", MemberKind::Method},
    {"NetWork.SocketClientConnection", "IsConnected", MemberKind::Method},
    {"NetWork.SocketClientConnection", "Send", MemberKind::Method},
    {"NetWork.SocketClientConnection", "ImmediatelySend", MemberKind::Method},
    {"NetWork.SocketClientConnection", "ConnectFail", MemberKind::Method},
    {"NetWork.SocketClientConnection", "ConnectSucceed", MemberKind::Method},
    {"NetWork.SocketClientConnection", "GetConnectType", MemberKind::Method},
    {"NetWork.SocketClientConnection", "processNetWorkException", MemberKind::WritableProperty},
    {"NetWork.SocketClientConnection", "scriptTable", MemberKind::WritableProperty},
    {"MapServerConnection", "New", MemberKind::Constructor},
    {"MapServerConnection", "m_currentTime", MemberKind::WritableProperty},
    {"MapServerConnection", "Send", MemberKind::Method},
    {"MapServerConnection", "ConnectServer", MemberKind::Method},

    // The HTTP helpers.
    {"WebRequestMgr", "WebRequestGet", MemberKind::StaticMethod},
    {"WebRequestData", "New", MemberKind::Constructor},
    {"WebRequestData", "OnFinishOK", MemberKind::WritableProperty},
    {"WebRequestData", "OnFinishFail", MemberKind::WritableProperty},
    {"WebRequestData", "OnError", MemberKind::WritableProperty},
    {"WebRequestData", "OnTimeOut", MemberKind::WritableProperty},
    {"WebRequestData", "Uri", MemberKind::WritableProperty},
    {"WebRequestData", "timeout", MemberKind::WritableProperty},
    {"WebRequestData", "webRequest", MemberKind::WritableProperty},
    {"WebRequestResponseData", "webRequest", MemberKind::WritableProperty},
    {"WebRequestResponseData", "ResponseTxt", MemberKind::ReadOnlyProperty},
    {"WebRequestResponseData", "ResponseData", MemberKind::ReadOnlyProperty},
    {"WebRequestResponseData", "error", MemberKind::ReadOnlyProperty},
    {"WebRequestResponseData", "responseCode", MemberKind::ReadOnlyProperty},
    {"HttpServer.HttpServerConnection", "DefaultUserAgent", MemberKind::ReadOnlyStaticProperty},
    {"HttpServer.HttpServerConnection", "CreateGetHttpResponse", MemberKind::StaticMethod},
    {"HttpServer.HttpServerConnection", "CreatePostHttpResponse", MemberKind::StaticMethod},
    {"HttpWorker", "SetGetInfo", MemberKind::Method},
    {"HttpWorker", "SetPostInfo", MemberKind::Method},
    // A behaviour like any other: its routines and its switch come with it.
    {"HttpWorker", "enabled", MemberKind::WritableProperty},
    {"Vector3SCChange", "C2S", MemberKind::StaticMethod},
    {"Vector3SCChange", "C2Sfloat", MemberKind::StaticMethod},
    {"Vector3SCChange", "S2C", MemberKind::StaticMethod},
    {"Vector3SCChange", "UIS2C", MemberKind::StaticMethod},

    // The server-list and announcement records.
    {"ServerListResponse", "New", MemberKind::Constructor},
    {"ServerListResponse", "Groups", MemberKind::WritableProperty},
    // Reads the login service's list straight into the records.
    {"ServerListResponse", "FromJson", MemberKind::StaticMethod},
    {"ServerGroup", "New", MemberKind::Constructor},
    {"ServerGroup", "Order", MemberKind::WritableProperty},
    {"ServerGroup", "Name", MemberKind::WritableProperty},
    {"ServerGroup", "Servers", MemberKind::WritableProperty},
    {"LoginServerInfo", "New", MemberKind::Constructor},
    {"LoginServerInfo", "Id", MemberKind::WritableProperty},
    {"LoginServerInfo", "Info", MemberKind::WritableProperty},
    {"LoginServerInfo", "Status", MemberKind::WritableProperty},
    {"LoginServerInfo", "Url", MemberKind::WritableProperty},
    {"LoginServerInfo", "SpitUrl", MemberKind::Method},
    {"NewNoticeData", "New", MemberKind::Constructor},
    {"NewNoticeData", "notices", MemberKind::WritableProperty},
    {"NewNoticeData", "code", MemberKind::WritableProperty},
    {"NewNoticeData", "info", MemberKind::WritableProperty},
    {"NewNoticeData", "HasContent", MemberKind::ReadOnlyProperty},
    {"NoticeDataItem", "New", MemberKind::Constructor},
    {"NoticeDataItem", "id", MemberKind::WritableProperty},
    {"NoticeDataItem", "gameId", MemberKind::WritableProperty},
    {"NoticeDataItem", "createTs", MemberKind::WritableProperty},
    {"NoticeDataItem", "updateTs", MemberKind::WritableProperty},
    {"NoticeDataItem", "status", MemberKind::WritableProperty},
    {"NoticeDataItem", "content", MemberKind::WritableProperty},
    {"NoticeDataItem", "title", MemberKind::WritableProperty},
    {"NoticeDataItem", "type", MemberKind::WritableProperty},
    {"NoticeDataItem", "sort", MemberKind::WritableProperty},
    {"NoticeDataItem", "typeName", MemberKind::WritableProperty},
};

class ScriptContractTest : public test::ProcessResetTest {};

TEST_F(ScriptContractTest, TheNetworkExportsHaveTheirScriptShapes) { test::ExpectScriptContract(kNetContract); }

}  // namespace
