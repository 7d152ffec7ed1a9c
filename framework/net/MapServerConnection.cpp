// Threads: ConnectSucceed and ConnectFail on the worker thread; Send and Stop on the main thread.
#include "framework/net/MapServerConnection.h"

#include "framework/core/ActionList.h"
#include "framework/core/DebugHelper.h"
#include "framework/net/NetworkHelper.h"
#include "framework/net/ProtoCompromise.h"

namespace {
using GameCommon::DebugTools::DebugHelper;
using GameCommon::DebugTools::DebugTypeEnum;
}  // namespace

void MapServerConnection::Stop() {
  SocketClientConnection::Stop();
  m_isWorking = false;
}

bool MapServerConnection::Send(std::span<const std::uint8_t> bytes, std::uint16_t codeID) {
  std::lock_guard lock(m_socketLock);
  if (m_isConnect && SocketReportsConnected()) {
    // The scrambler refuses (with its own error line) a frame that does not fit, before it steps, so
    // the client's and the server's key streams stay in step and no half frame is queued.
    return ProtoCompromise::Instance().EncrytBytes(bytes, codeID, m_sendData, m_sendLength);
  }
  DebugHelper::LogError(DebugTypeEnum::NetWorkLog, "Connected is false");
  if (m_isConnect) Break();
  return false;
}

void MapServerConnection::ConnectFail() {
  DebugHelper::Log(DebugTypeEnum::NetWorkLog, "游戏服务器连接失败");
  ActionList::Instance().Add([] { NetworkHelper::ConnectGameServerFailed(); });
}

bool MapServerConnection::ConnectSucceed() {
  DebugHelper::Log(DebugTypeEnum::NetWorkLog, "游戏服务器连接成功");
  return SendDirect(kGreeting);
}
