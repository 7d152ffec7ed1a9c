#include "framework/net/MapServer.h"

#include "engine/core/Player.h"
#include "framework/core/DebugHelper.h"

namespace {

using GameCommon::DebugTools::DebugHelper;
using GameCommon::DebugTools::DebugTypeEnum;

int g_shutdownKey;

}  // namespace

MapServer::MapServer() {
  // A worker thread must not outlive the engine services it logs to and queues on.
  engine::Player::AddShutdownHook(&g_shutdownKey, [] { Shutdown(); });
}

void MapServer::ConnectionServer(std::string IPString, int port) {
  // A pair that can no longer connect would take the address and do nothing with it.
  if (m_worker && (m_worker->ShouldStop() || (HasThread() && !m_worker->IsRunning()))) DisConnect();
  if (!m_worker) m_worker = std::make_shared<MapServerConnection>();
  // The address goes first, so the thread's first cycle already connects.
  m_worker->ConnectServer(std::move(IPString), port);
  if (!HasThread()) {
    m_worker->Init();
    StartThread();
  }
}

void MapServer::DisConnect() {
  if (m_worker) {
    m_worker->Stop();
    m_worker.reset();
  }
  DropThread();
}

bool MapServer::Send(std::span<const std::uint8_t> data, std::uint16_t codeID) {
  return m_worker && m_worker->Send(data, codeID);
}

bool MapServer::ImmediatelySend(std::span<const std::uint8_t> data, std::uint16_t codeID) {
  DebugHelper::Log(DebugTypeEnum::MsgLog, std::to_string(codeID));
  return m_worker && m_worker->ImmediatelySend(data, codeID);
}

bool MapServer::IsConnected() { return m_worker && m_worker->IsConnected(); }

bool MapServer::Shutdown(std::chrono::milliseconds timeout) {
  if (HasInstance()) Instance().DisConnect();
  return IThreadWorkerBase::WaitForAllThreads(timeout);
}
