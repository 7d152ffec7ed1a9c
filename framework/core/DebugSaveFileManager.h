// Writes the lines kept in the in-window store to rolling log files: one folder per run under
// DebugLogSaveFile::LogRoot(), named after the run's start time, holding Debug_log0.txt, Debug_log1.txt,
// ... each closed once a line leaves it longer than LOG_MAX_SIZE bytes.
//
// Threads: PostLog may be called from any thread. Everything else (the component, its scene object,
// the files) is main-thread only: a line posted on the main thread is written at once; one posted
// elsewhere waits in a queue that the engine's main-thread queue writes out at the start of the next
// frame, in posting order. The main thread is the one that ran static initialisation (the thread of
// main(), which owns the Player). The queue's lock is a leaf.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "framework/core/BehaviourSingleInstance.h"
#include "framework/core/DebugLogSaveFile.h"

namespace GameCommon::DebugTools {

class DebugSaveFileManager
    : public GameCommon::SingleInstance::BehaviourSingleInstanceDontDestroy<DebugSaveFileManager> {
  ENGINE_COMPONENT_NAMED(DebugSaveFileManager, "GameCommon.DebugTools.DebugSaveFileManager")

 public:
  using Clock = std::chrono::system_clock;

  // The scripts may read and change it.
  static inline int64_t LOG_MAX_SIZE = 5120;

  // When the class was first used: the run's start, which names the run folder.
  static Clock::time_point GetStartTime();
  // "month-day-hour-minute-second" of the local time, without leading zeros: 7 March 09:05:30 is
  // "3-7-9-5-30".
  static std::string RunFolderName(Clock::time_point start);

  // Any thread.
  static void PostLog(std::string line);
  // Main thread: writes out every posted line, making the manager when one is needed.
  static void WritePosted();

  // Appends the line to the current file, then rolls over to the next index past LOG_MAX_SIZE. A file
  // that cannot be opened or written is reported once on the console; its lines are lost, logging
  // itself goes on.
  void AddLog(std::string_view line);
  // Closes the current file and opens the next.
  void Stop();
  // Closes the current file; a later line opens the next index.
  void Save();

  const std::string& GetFoldPath() const { return m_foldPath; }
  int GetIndex() const { return m_index; }
  // Null after Save.
  const DebugLogSaveFile* GetFile() const { return m_file.get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OpenNext();
  void ReportFailure(const std::string& what);

  std::unique_ptr<DebugLogSaveFile> m_file;
  int m_index = 0;
  std::string m_foldPath;
  bool m_failureReported = false;
};

}  // namespace GameCommon::DebugTools
