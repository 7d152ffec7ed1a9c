// Timers stepped by the frame loop rather than by threads or engine timers: TimeTaskManager::Update is
// the first step of Game::Update. TimeCounter is an unrelated stopwatch on game time.
// Main thread only: tasks are made, stepped and removed from the frame loop and from the scripts.
#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/SingleInstance.h"

// Calls its callback once per whole interval of stepped time, catching up every interval a long step
// covers, and finishes after an optional total time with an optional finish action.
class TimeTask {
 public:
  using TimeTaskFun = std::function<void(std::any)>;
  using OverFun = std::function<void()>;

  // The interval must be greater than 0 (with the first form the total is the interval): anything else
  // would make the catch-up loop spin the frame forever, so it throws std::invalid_argument.
  // The argument has no default so that a number meant as the argument can never be taken for an
  // interval by overload resolution; pass `std::any{}` for none.
  TimeTask(TimeTaskFun fun, float time, std::any o, bool runInBackground = true);
  TimeTask(TimeTaskFun fun, float time, float updateTime, std::any o, bool runInBackground = true);
  TimeTask(TimeTaskFun fun, float time, float updateTime, OverFun over, std::any o, bool runInBackground = true);

  // The most callback calls one step makes. A step that owes more (a long pause, an interval far below
  // the frame time) makes these and drops the rest of its whole intervals, keeping only the part of an
  // interval it had begun; the first time for each task this is logged as a warning.
  static constexpr std::uint64_t kMaxCatchUpCalls = 1000;

  // Steps by `time` seconds; true when the task has finished. A stopped task does nothing.
  bool Update(float time);

  // Not clamped: above 1 once the total has passed.
  float GetToGetherPer() const { return m_time / m_tagTime; }
  float GetPassTime() const { return m_time; }
  // Negative once the total has passed.
  float GetRemainingTime() const { return m_tagTime - m_time; }

  // The callback is read afresh on every call, so replacing or dropping it inside its own call takes
  // effect at the next interval of the same catch-up.
  const TimeTaskFun& GetFun() const;
  void SetFun(TimeTaskFun fun);
  bool GetRunInBackground() const { return runInBackground; }
  void SetRunInBackground(bool value) { runInBackground = value; }

  // The callback's name in error lines; "TimeTaskFun" unless one is given.
  const std::string& GetName() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }

  void ChangeTargetTime(float time) { m_tagTime = time; }
  // Drops the callback; intervals are still counted and the task still finishes.
  void NoUse() { SetFun(nullptr); }
  // The accumulator keeps its value across a stop, so a resumed task pays out after the rest of the
  // interval it had begun. Stopping inside the callback ends the current catch-up at once.
  void Stop() { m_bIsStop = true; }
  void Work() { m_bIsStop = false; }
  bool IsStop() const { return m_bIsStop; }

 private:
  friend class TimeTaskManager;

  // How many whole intervals `count` holds; kMaxCatchUpCalls + 1 for anything above kMaxCatchUpCalls.
  static std::uint64_t WholeIntervals(double count, double interval);
  // The calls the accumulator owes, within kMaxCatchUpCalls.
  void PayOut();
  void CallFun();
  void RunOver();

  // What every step reads and writes comes first, so that it shares one cache line with the shared
  // handle's counts: the step pass over many tasks is bound by memory, not by arithmetic.
  float m_time = 0.0f;
  float m_tagTime;
  float m_updateCount = 0.0f;
  float m_updateTime;
  bool runInBackground;
  bool m_bIsStop = false;
  // Whether the running callback replaced or dropped itself (see m_running).
  bool m_funReplaced = false;
  // Whether a step's dropped calls were logged already.
  bool m_surplusLogged = false;
  // Where the manager's list holds the task, so that a removal finds it without a search; kNotListed
  // while it is not in the list.
  static constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);
  std::size_t m_listIndex = kNotListed;
  TimeTaskFun m_fun;
  // While the callback runs it is moved out to the caller's frame and this points at it, so that a
  // callback which replaces or drops itself is not destroyed under its own feet.
  const TimeTaskFun* m_running = nullptr;
  std::any m_o;
  OverFun m_over;
  std::string m_name = "TimeTaskFun";
};

class TimeTaskManager : public SingleInstance<TimeTaskManager> {
 public:
  using TaskPtr = std::shared_ptr<TimeTask>;

  TimeTaskManager();
  TimeTaskManager(const TimeTaskManager&) = delete;
  TimeTaskManager& operator=(const TimeTaskManager&) = delete;

  // The three TimeTask forms. The task joins at the next stepping update; an interval of 0 or less
  // throws std::invalid_argument and adds nothing.
  TaskPtr AddTask(TimeTask::TimeTaskFun fun, float time, std::any o, bool runInBackground = true);
  TaskPtr AddTask(TimeTask::TimeTaskFun fun, float time, float updateTime, std::any o, bool runInBackground = true);
  TaskPtr AddTask(TimeTask::TimeTaskFun fun, float time, float updateTime, TimeTask::OverFun over, std::any o,
                  bool runInBackground = true);

  // Stops the task at once; it leaves the list at the next stepping update. A null task is ignored.
  void RemoveTask(const TaskPtr& task);

  void Update();

  // The tasks in the list and those waiting to join it; a removed or finished task counts until the
  // stepping update that drops it.
  std::size_t TaskCount() const;

  // Forgets every task without running any finish action.
  void Release();
  void Stop() { m_isStop = true; }
  void Start() { m_isStop = false; }

 private:
  TaskPtr Enqueue(TaskPtr task);
  void JoinAdded();
  // Leaves a hole where each removed task was; the stepping pass closes the holes.
  void DropRemoved();
  void StepTasks(float realStep, float frameStep);

  std::vector<TaskPtr> m_taskList;
  std::vector<TaskPtr> m_willRemove;
  std::vector<TaskPtr> m_willAdd;
  float m_timeScale = 1.0f;
  bool m_isStop = false;
  // Real seconds since start at the end of the last stepping update; 0 = never. Kept in double: a
  // float of a long session's real time would round every frame's step to a few milliseconds.
  double lastUpdateTime = 0.0;
  // While the tasks are stepped: a callback's Release parks the list here, so that the task whose
  // callback is running outlives its own step.
  bool m_stepping = false;
  std::vector<TaskPtr> m_released;
};

// A stopwatch on game time (the engine's scaled time since start).
class TimeCounter {
 public:
  TimeCounter();
  explicit TimeCounter(float endtime);

  float GetPassTime() const;
  // Negative once the end time has passed.
  float GetEndTime() const { return m_endTime - GetPassTime(); }
  // Shortens the passed time.
  void AddStartTime(float time) { m_startTime += time; }
  void ResetCounter();

 private:
  float m_startTime;
  float m_endTime = 0.0f;
};
