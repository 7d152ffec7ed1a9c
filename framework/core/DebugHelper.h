// The system's categorised log: "<Category> log :   <text>" on the engine's console at the line's level,
// and, while m_showInWindow is on, also kept in the in-window store and the run's log files.
// Threads: the log operations may be called from any thread (the store guards itself; file lines logged
// off the main thread are written by the main thread, see DebugSaveFileManager.h). The switches are
// atomic so that workers read what the scripts set. Logging never throws.
#pragma once

#include <atomic>
#include <string_view>

#include "framework/core/DebugTypeEnum.h"

namespace GameCommon::DebugTools {

class DebugHelper {
 public:
  DebugHelper() = default;

  // `assertion` is accepted for the scripts' sake and changes nothing.
  static void Log(DebugTypeEnum type, std::string_view str, bool assertion = false);
  static void LogWarning(DebugTypeEnum type, std::string_view str, bool assertion = false);
  static void LogError(DebugTypeEnum type, std::string_view str, bool assertion = false);

  // Callers on hot paths test the level's switch before they compose a message.
  static inline std::atomic<bool> m_debug{true};
  static inline std::atomic<bool> m_debugWarn{true};
  static inline std::atomic<bool> m_debugError{true};
  static inline std::atomic<bool> m_showInWindow{false};
};

}  // namespace GameCommon::DebugTools
