// Threads: every function here runs on whichever thread logs.
#include "framework/core/DebugHelper.h"

#include <exception>
#include <string>

#include "engine/core/Debug.h"
#include "framework/core/DebugManager.h"

namespace GameCommon::DebugTools {
namespace {

// The switch and the empty text are tested before any string is built, so a disabled level costs
// little. Relaxed loads are enough, as the switches publish no other data.
void Write(engine::LogType level, const std::atomic<bool>& levelSwitch, DebugTypeEnum type, std::string_view str) {
  if (!levelSwitch.load(std::memory_order_relaxed) || str.empty()) return;
  try {
    // The window store comes first; if it throws, the console line is skipped too and the handler
    // below reports the loss.
    if (DebugHelper::m_showInWindow.load(std::memory_order_relaxed))
      DebugManager::Instance().AddData(type, std::string(str));
    std::string line = DebugTypeName(type);
    line += " log :   ";
    line += str;
    engine::Debug::Write(level, line);
  } catch (const std::exception& e) {
    // Goes straight to the engine's log, so a failing store is not entered again.
    engine::Debug::LogError(std::string("DebugHelper: a line was lost: ") + e.what());
  }
}

}  // namespace

void DebugHelper::Log(DebugTypeEnum type, std::string_view str, bool) {
  Write(engine::LogType::Info, m_debug, type, str);
}

void DebugHelper::LogWarning(DebugTypeEnum type, std::string_view str, bool) {
  Write(engine::LogType::Warning, m_debugWarn, type, str);
}

void DebugHelper::LogError(DebugTypeEnum type, std::string_view str, bool) {
  Write(engine::LogType::Error, m_debugError, type, str);
}

}  // namespace GameCommon::DebugTools
