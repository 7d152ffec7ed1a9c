// AddMessage and AddMessages run on any thread; Update on the main thread only.
#include "framework/net/MessageProcesser.h"

#include <exception>
#include <string>
#include <utility>

#include "framework/core/DebugHelper.h"

using GameCommon::DebugTools::DebugHelper;
using GameCommon::DebugTools::DebugTypeEnum;

namespace {

void LogFailure(const std::string& type, const char* what) {
  if (!DebugHelper::m_debugError) return;
  DebugHelper::LogError(DebugTypeEnum::RunningLog, "msg处理遇到错误，msgtype = " + type + "   错误内容  ：  " + what);
}

}  // namespace

void MessageProcesser::AddMessage(std::shared_ptr<NetWorkMessage::MessageBase> message) {
  if (!message) return;
  std::lock_guard lock(m_listLock);
  m_list.push_back(std::move(message));
}

void MessageProcesser::AddMessage(LuaMessage luaMessage) {
  std::lock_guard lock(m_LuaMessageListLock);
  m_LuaMessageList.push_back(std::move(luaMessage));
}

void MessageProcesser::AddMessages(std::vector<LuaMessage>& luaMessages) {
  {
    std::lock_guard lock(m_LuaMessageListLock);
    if (m_LuaMessageList.empty()) {
      m_LuaMessageList.swap(luaMessages);
    } else {
      for (LuaMessage& message : luaMessages) m_LuaMessageList.push_back(std::move(message));
    }
  }
  luaMessages.clear();
}

void MessageProcesser::Update() {
  // A handler that pumps the queue itself would swap out the batch being walked.
  if (m_updating) return;
  m_updating = true;
  try {
    DrainTyped();
    DrainLua();
  } catch (...) {
    m_updating = false;
    throw;
  }
  m_updating = false;
}

void MessageProcesser::DrainTyped() {
  std::vector<std::shared_ptr<NetWorkMessage::MessageBase>> batch;
  for (;;) {
    {
      std::lock_guard lock(m_listLock);
      if (m_list.empty()) return;
      batch.swap(m_list);
    }
    for (const std::shared_ptr<NetWorkMessage::MessageBase>& message : batch) {
      try {
        message->process();
      } catch (const std::exception& error) {
        LogFailure(message->ClassName(), error.what());
      }
      // A failed handler does not keep the message: it goes back to its maker like any other, or it
      // would be lost to its pool for good.
      try {
        message->Release();
      } catch (const std::exception& error) {
        LogFailure(message->ClassName(), error.what());
      }
    }
    batch.clear();
  }
}

void MessageProcesser::DrainLua() {
  for (;;) {
    {
      std::lock_guard lock(m_LuaMessageListLock);
      if (m_LuaMessageList.empty()) return;
      // The drained batch's storage goes back to the producers, so the lists stay reused.
      m_draining.swap(m_LuaMessageList);
    }
    for (LuaMessage& message : m_draining) {
      try {
        message.Process();
      } catch (const std::exception& error) {
        LogFailure(std::to_string(message.LuaMsgType()), error.what());
      }
    }
    m_draining.clear();
  }
}
