// The in-window log store of one category: the latest lines, shown by the on-screen log window.
// Threads: DebugData is written by whichever thread logs (main, socket workers, pool tasks) and read by
// the main thread; every member takes the store's own lock, a leaf. DebugNodeData is a plain value.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace GameCommon::DebugTools {

class DebugNodeData {
 public:
  using Clock = std::chrono::system_clock;

  DebugNodeData(std::string data, Clock::time_point time);
  virtual ~DebugNodeData() = default;
  DebugNodeData(const DebugNodeData&) = default;
  DebugNodeData& operator=(const DebugNodeData&) = default;

  const std::string& GetData() const { return m_data; }
  Clock::time_point GetTime() const { return m_time; }

  // The long date of the line (no time of day), two blanks, then the text: "Wednesday, 30 December
  // 2026  text".
  virtual std::string ToString() const;

  // The local date of `time` in English long form, locale-independent so that log files read the same
  // on every device: "Wednesday, 30 December 2026".
  static std::string LongDate(Clock::time_point time);

 private:
  std::string m_data;
  Clock::time_point m_time;
};

class DebugData {
 public:
  static constexpr size_t MAX_LENGTH = 120;

  // Appends the line stamped with the current local time, drops the oldest beyond MAX_LENGTH and hands
  // the line's text form to the log files.
  void Add(std::string text);

  // A copy, oldest first: a worker may append while the window draws.
  std::vector<DebugNodeData> Snapshot() const;
  size_t Count() const;

 private:
  mutable std::mutex m_mutex;
  std::deque<DebugNodeData> m_data;
};

}  // namespace GameCommon::DebugTools
