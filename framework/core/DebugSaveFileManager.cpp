// Threads: PostLog runs on any thread; the rest runs on the main thread (see the header).
#include "framework/core/DebugSaveFileManager.h"

#include <ctime>
#include <deque>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Player.h"

namespace GameCommon::DebugTools {
namespace {


// Lines wait here, outside the manager, because workers may log before its scene object exists.
struct PostedLines {
  std::mutex mutex;
  std::deque<std::string> lines;
  bool reportedNoPlayer = false;
};

PostedLines& Posted() {
  static PostedLines posted;
  return posted;
}

}  // namespace

DebugSaveFileManager::Clock::time_point DebugSaveFileManager::GetStartTime() {
  // Fixed at the first call, so a manager made again later in the run starts from the same folder
  // name.
  static const Clock::time_point start = Clock::now();
  return start;
}

// The parts are month, day, hour, minute and second without zero padding: 5 March, 14:07:09 gives
// "3-5-14-7-9".
std::string DebugSaveFileManager::RunFolderName(Clock::time_point start) {
  const std::time_t seconds = Clock::to_time_t(start);
  std::tm local{};
  localtime_r(&seconds, &local);
  return std::to_string(local.tm_mon + 1) + "-" + std::to_string(local.tm_mday) + "-" + std::to_string(local.tm_hour) +
         "-" + std::to_string(local.tm_min) + "-" + std::to_string(local.tm_sec);
}

void DebugSaveFileManager::PostLog(std::string line) {
  {
    std::lock_guard lock(Posted().mutex);
    Posted().lines.push_back(std::move(line));
  }
  // The main thread writes at once and takes along lines that workers queued earlier, which keeps
  // the order of arrival.
  if (engine::MainThreadQueue::IsMainThread())
    WritePosted();
  else
    engine::MainThreadQueue::Post(&DebugSaveFileManager::WritePosted);
}

void DebugSaveFileManager::WritePosted() {
  std::deque<std::string> lines;
  bool report = false;
  {
    std::lock_guard lock(Posted().mutex);
    // One call takes the whole queue, so calls posted for the same lines find it empty and return.
    lines.swap(Posted().lines);
    // Without a Player there is no scene to host the manager: the store keeps the lines, the files lose
    // them.
    if (!lines.empty() && !engine::Player::Current()) {
      // Only the first loss is reported, and the message is logged after the lock is released.
      report = !Posted().reportedNoPlayer;
      Posted().reportedNoPlayer = true;
      lines.clear();
    }
  }
  if (report)
    engine::Debug::LogError("DebugSaveFileManager: no Player is running, so log lines are not saved to files");
  if (lines.empty()) return;
  // Instance may create the manager and its files, so it is called without the lock and workers
  // can go on posting.
  DebugSaveFileManager* manager = Instance();
  if (!manager) return;
  for (const std::string& line : lines) manager->AddLog(line);
}

void DebugSaveFileManager::Awake() {
  // The base claims the singleton and must run first.
  BehaviourSingleInstanceDontDestroy::Awake();
  const std::filesystem::path root = DebugLogSaveFile::LogRoot();
  const std::string base = RunFolderName(GetStartTime());
  // A folder of that name is an earlier run (or an earlier manager of this one): keep its files.
  std::string name = base;
  std::error_code ec;
  // If "3-5-14-7-9" is taken, "3-5-14-7-9_1" is tried, then "_2". A failed check counts as absent
  // and ends the search; create_directories then sets ec anew.
  for (int suffix = 1; std::filesystem::exists(root / name, ec); ++suffix) name = base + "_" + std::to_string(suffix);
  m_foldPath = name;
  std::filesystem::create_directories(root / m_foldPath, ec);
  if (ec) ReportFailure("cannot create the log folder " + (root / m_foldPath).string() + ": " + ec.message());
  OpenNext();
}

void DebugSaveFileManager::OnDestroy() { Save(); }

void DebugSaveFileManager::AddLog(std::string_view line) {
  // Save leaves no file behind, so a later line opens the next one.
  if (!m_file) OpenNext();
  if (!m_file->Write(line)) {
    ReportFailure("cannot write the log file " + m_file->GetPath().string());
    return;
  }
  // Checked after the write, so a line is never split and a file may pass the limit by its last
  // line.
  if (m_file->GetSize() > LOG_MAX_SIZE) Stop();
}

void DebugSaveFileManager::Stop() {
  Save();
  OpenNext();
}

void DebugSaveFileManager::Save() {
  if (!m_file) return;
  m_file->Save();
  m_file.reset();
}

void DebugSaveFileManager::OpenNext() {
  // The index advances even when opening fails. The unopened file stays in place, so later writes
  // fail without a new attempt to open one.
  m_file = std::make_unique<DebugLogSaveFile>(m_index++, m_foldPath);
  if (!m_file->IsOpen()) ReportFailure("cannot open the log file " + m_file->GetPath().string());
}

void DebugSaveFileManager::ReportFailure(const std::string& what) {
  // One message per manager, or a full disk would produce an error for each line.
  if (m_failureReported) return;
  m_failureReported = true;
  engine::Debug::LogError("DebugSaveFileManager: " + what + "; logging goes on without this run's log files");
}

}  // namespace GameCommon::DebugTools
