/*
 * Stamps log lines with the time, keeps the newest ones in a bounded queue and forwards each
 * line's text form to the log files. Add changes the queue and formats the line under the lock,
 * then posts it after release; readers get copies or counts under the same lock.
 */
#include "framework/core/DebugData.h"

#include <array>
#include <ctime>
#include <string_view>
#include <utility>

#include "framework/core/DebugSaveFileManager.h"

namespace GameCommon::DebugTools {
namespace {

// Indexed by tm_wday, where 0 is Sunday, so the order must stay as it is.
constexpr std::array<std::string_view, 7> kWeekdays{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                    "Thursday", "Friday", "Saturday"};
// Indexed by tm_mon, which runs from 0 to 11.
constexpr std::array<std::string_view, 12> kMonths{"January",   "February", "March",    "April",
                                                   "May",       "June",     "July",     "August",
                                                   "September", "October",  "November", "December"};

}  // namespace

DebugNodeData::DebugNodeData(std::string data, Clock::time_point time) : m_data(std::move(data)), m_time(time) {}

std::string DebugNodeData::ToString() const { return LongDate(m_time) + "  " + m_data; }

std::string DebugNodeData::LongDate(Clock::time_point time) {
  const std::time_t seconds = Clock::to_time_t(time);
  // localtime_r fills this local buffer, so threads that log at once share no static result.
  std::tm local{};
  localtime_r(&seconds, &local);
  std::string text(kWeekdays[local.tm_wday]);
  text += ", ";
  text += std::to_string(local.tm_mday);
  text += ' ';
  text += kMonths[local.tm_mon];
  text += ' ';
  // tm_year counts from 1900: 126 gives 2026.
  text += std::to_string(local.tm_year + 1900);
  return text;
}

void DebugData::Add(std::string text) {
  std::string line;
  {
    std::lock_guard lock(m_mutex);
    m_data.emplace_back(std::move(text), DebugNodeData::Clock::now());
    // One line comes in per call, so one removal is enough: the 121st line pushes out the first.
    if (m_data.size() > MAX_LENGTH) m_data.pop_front();
    line = m_data.back().ToString();
  }
  // Outside the store's lock: on the main thread this may create the file manager's scene object.
  DebugSaveFileManager::PostLog(std::move(line));
}

std::vector<DebugNodeData> DebugData::Snapshot() const {
  std::lock_guard lock(m_mutex);
  return std::vector<DebugNodeData>(m_data.begin(), m_data.end());
}

size_t DebugData::Count() const {
  std::lock_guard lock(m_mutex);
  return m_data.size();
}

}  // namespace GameCommon::DebugTools
