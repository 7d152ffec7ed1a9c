#include "framework/core/TimeTask.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "engine/core/Time.h"
#include "framework/core/DebugHelper.h"

namespace {

using GameCommon::DebugTools::DebugHelper;
using GameCommon::DebugTools::DebugTypeEnum;

float CheckedInterval(float updateTime) {
  // Written as a negated test so that NaN is refused too.
  if (!(updateTime > 0.0f)) {
    std::ostringstream message;
    message << "TimeTask: the interval must be greater than 0 seconds, got " << updateTime << "; the task was not made";
    throw std::invalid_argument(message.str());
  }
  return updateTime;
}

// Runs one callback of a task and logs what it raises, so that one failing call neither ends the task
// nor the step of the tasks after it.
template <class Call>
void RunLogged(const char* prefix, const std::string& name, Call&& call) {
  try {
    call();
  } catch (const std::exception& error) {
    if (DebugHelper::m_debugError)
      DebugHelper::LogError(DebugTypeEnum::RunningLog, prefix + name + "ex is " + error.what());
  } catch (...) {
    if (DebugHelper::m_debugError)
      DebugHelper::LogError(DebugTypeEnum::RunningLog, prefix + name + "ex is unknown error");
  }
}

}  // namespace

// ---- TimeTask ------------------------------------------------------------------------------------

TimeTask::TimeTask(TimeTaskFun fun, float time, std::any o, bool runInBackground)
    : TimeTask(std::move(fun), time, time, OverFun(), std::move(o), runInBackground) {}

TimeTask::TimeTask(TimeTaskFun fun, float time, float updateTime, std::any o, bool runInBackground)
    : TimeTask(std::move(fun), time, updateTime, OverFun(), std::move(o), runInBackground) {}

TimeTask::TimeTask(TimeTaskFun fun, float time, float updateTime, OverFun over, std::any o, bool runInBackground)
    : m_tagTime(time),
      m_updateTime(CheckedInterval(updateTime)),
      runInBackground(runInBackground),
      m_fun(std::move(fun)),
      m_o(std::move(o)),
      m_over(std::move(over)) {}

const TimeTask::TimeTaskFun& TimeTask::GetFun() const { return m_running && !m_funReplaced ? *m_running : m_fun; }

void TimeTask::SetFun(TimeTaskFun fun) {
  m_fun = std::move(fun);
  m_funReplaced = true;
}

bool TimeTask::Update(float time) {
  if (m_bIsStop) return false;
  m_time += time;
  m_updateCount += time;
  PayOut();
  if (m_bIsStop) return false;
  if (m_tagTime > 0.0f && m_time >= m_tagTime) {
    RunOver();
    return true;
  }
  return false;
}

std::uint64_t TimeTask::WholeIntervals(double count, double interval) {
  // Written as a negated test so that NaN owes nothing.
  if (!(count >= interval)) return 0;
  const double quotient = std::floor(count / interval);
  if (!(quotient <= static_cast<double>(kMaxCatchUpCalls))) return kMaxCatchUpCalls + 1;
  auto owed = static_cast<std::uint64_t>(quotient);
  // The division rounds; the products below are exact for counts this small.
  if (static_cast<double>(owed) * interval > count) --owed;
  if (static_cast<double>(owed + 1) * interval <= count) ++owed;
  return owed;
}

void TimeTask::PayOut() {
  // Counted, not found by subtracting one interval at a time: an interval far below the accumulator's
  // precision would never bring it down, and a tiny one would cost millions of passes.
  const std::uint64_t owed = WholeIntervals(m_updateCount, m_updateTime);
  if (owed == 0) return;
  // Every whole interval paid: what is left is the part of one that has begun.
  const auto payAll = [this] {
    m_updateCount = static_cast<float>(std::fmod(static_cast<double>(m_updateCount), m_updateTime));
    if (!std::isfinite(m_updateCount)) m_updateCount = 0.0f;
  };
  const std::uint64_t calls = std::min(owed, kMaxCatchUpCalls);
  std::uint64_t made = 0;
  // The stop flag and the callback are read afresh on each call: a callback that stops or removes its
  // task ends the catch-up at once, one that drops itself is not called again in it.
  while (made < calls && !m_bIsStop) {
    if (!m_fun) {
      // Nothing runs for the intervals left, so they are counted at once, however many.
      payAll();
      return;
    }
    CallFun();
    ++made;
  }
  if (made < owed && !m_bIsStop) {
    // The rest is dropped, not carried: carried, it would be owed again at every later step.
    payAll();
    if (!m_surplusLogged) {
      m_surplusLogged = true;
      std::ostringstream message;
      message << "TimeTask " << m_name << ": one step owed more than " << kMaxCatchUpCalls << " calls of its "
              << m_updateTime << " s interval; " << kMaxCatchUpCalls
              << " were made and the rest dropped (logged once per task)";
      DebugHelper::LogWarning(DebugTypeEnum::RunningLog, message.str());
    }
    return;
  }
  m_updateCount = static_cast<float>(static_cast<double>(m_updateCount) - static_cast<double>(made) * m_updateTime);
}

void TimeTask::CallFun() {
  TimeTaskFun running = std::exchange(m_fun, nullptr);
  m_running = &running;
  m_funReplaced = false;
  RunLogged("m_fun run error, eventName is ", m_name, [&] { running(m_o); });
  m_running = nullptr;
  if (!m_funReplaced) m_fun = std::move(running);
}

void TimeTask::RunOver() {
  if (m_over) RunLogged("m_over run error, eventName is ", m_name, [this] { m_over(); });
}

// ---- TimeTaskManager -----------------------------------------------------------------------------

// The tasks are stepped by the Player's frames on its clock, and their callbacks reach into its world:
// they end with the Player that ran them.
TimeTaskManager::TimeTaskManager() { EndWithPlayer(); }

TimeTaskManager::TaskPtr TimeTaskManager::AddTask(TimeTask::TimeTaskFun fun, float time, std::any o,
                                                  bool runInBackground) {
  return Enqueue(std::make_shared<TimeTask>(std::move(fun), time, std::move(o), runInBackground));
}

TimeTaskManager::TaskPtr TimeTaskManager::AddTask(TimeTask::TimeTaskFun fun, float time, float updateTime, std::any o,
                                                  bool runInBackground) {
  return Enqueue(std::make_shared<TimeTask>(std::move(fun), time, updateTime, std::move(o), runInBackground));
}

TimeTaskManager::TaskPtr TimeTaskManager::AddTask(TimeTask::TimeTaskFun fun, float time, float updateTime,
                                                  TimeTask::OverFun over, std::any o, bool runInBackground) {
  return Enqueue(
      std::make_shared<TimeTask>(std::move(fun), time, updateTime, std::move(over), std::move(o), runInBackground));
}

TimeTaskManager::TaskPtr TimeTaskManager::Enqueue(TaskPtr task) {
  m_willAdd.push_back(task);
  return task;
}

void TimeTaskManager::RemoveTask(const TaskPtr& task) {
  if (!task) return;
  task->Stop();
  m_willRemove.push_back(task);
}

void TimeTaskManager::Update() {
  // A callback that steps the service itself would compact the list under the running pass.
  if (m_stepping) {
    DebugHelper::LogError(DebugTypeEnum::RunningLog,
                          "TimeTaskManager::Update was called from a task callback; the nested update was ignored");
    return;
  }
  if ((m_taskList.empty() && m_willAdd.empty()) || m_isStop) return;
  JoinAdded();
  DropRemoved();

  // Real time is read once and that same reading is recorded, so consecutive real-time steps add up to
  // exactly the real time that passed, the time spent in these callbacks included.
  const double now = engine::Time::realtimeSinceStartupAsDouble();
  const float frameStep = engine::Time::deltaTime() * m_timeScale;
  // A new Player (tests) restarts the real clock below the recorded time; time never steps back.
  const float realStep = lastUpdateTime != 0.0 ? static_cast<float>(std::max(0.0, now - lastUpdateTime)) : frameStep;
  StepTasks(realStep, frameStep);
  lastUpdateTime = now;
}

std::size_t TimeTaskManager::TaskCount() const {
  const auto listed = std::count_if(m_taskList.begin(), m_taskList.end(), [](const TaskPtr& task) { return task; });
  return static_cast<std::size_t>(listed) + m_willAdd.size();
}

void TimeTaskManager::JoinAdded() {
  for (TaskPtr& task : m_willAdd) {
    task->m_listIndex = m_taskList.size();
    m_taskList.push_back(std::move(task));
  }
  m_willAdd.clear();
}

void TimeTaskManager::DropRemoved() {
  for (const TaskPtr& task : m_willRemove) {
    const std::size_t index = task->m_listIndex;
    if (index < m_taskList.size() && m_taskList[index] == task) {
      m_taskList[index].reset();
      task->m_listIndex = TimeTask::kNotListed;
    }
  }
  m_willRemove.clear();
}

void TimeTaskManager::StepTasks(float realStep, float frameStep) {
  // One pass steps the tasks and closes the holes removals left, so each task's memory is touched once
  // per update however many tasks come and go.
  constexpr std::size_t kPrefetchAhead = 16;
  m_stepping = true;
  std::size_t kept = 0;
  // The count is read afresh: a callback's Release empties the list and ends the pass.
  for (std::size_t i = 0; i < m_taskList.size(); ++i) {
    if (i + kPrefetchAhead < m_taskList.size()) {
      // The step state and, for a call, the callback and its argument span two cache lines.
      const char* ahead = reinterpret_cast<const char*>(m_taskList[i + kPrefetchAhead].get());
      __builtin_prefetch(ahead);
      __builtin_prefetch(ahead + 64);
    }
    if (!m_taskList[i]) continue;
    if (kept != i) m_taskList[kept] = std::move(m_taskList[i]);
    TimeTask& task = *m_taskList[kept];
    const std::size_t slot = kept++;
    task.m_listIndex = slot;
    const bool finished = task.Update(task.runInBackground ? realStep : frameStep);
    // After a Release the list is empty and the finished task is forgotten with the rest.
    if (finished && slot < m_taskList.size()) m_willRemove.push_back(m_taskList[slot]);
  }
  m_stepping = false;
  if (m_released.empty())
    m_taskList.resize(kept);
  else
    m_released.clear();
}

void TimeTaskManager::Release() {
  if (m_stepping)
    m_released.insert(m_released.end(), std::make_move_iterator(m_taskList.begin()),
                      std::make_move_iterator(m_taskList.end()));
  m_taskList.clear();
  m_willRemove.clear();
  m_willAdd.clear();
}

// ---- TimeCounter ---------------------------------------------------------------------------------

TimeCounter::TimeCounter() : m_startTime(engine::Time::time()) {}

TimeCounter::TimeCounter(float endtime) : m_startTime(engine::Time::time()), m_endTime(endtime) {}

float TimeCounter::GetPassTime() const { return engine::Time::time() - m_startTime; }

void TimeCounter::ResetCounter() { m_startTime = engine::Time::time(); }
