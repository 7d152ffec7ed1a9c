// Engine-internal: the Player's routine scheduler. Each started routine is a task in a slot table; waits
// are kept per phase with the task's generation, which changes when the task ends, so a stopped task's
// stale entries are skipped, never followed. Resuming 10,000 routines a frame is a walk over one vector
// that reads each task and resumes its frame, nothing else. Main thread only.
#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

class Behaviour;
class RoutineScheduler;

namespace detail {

// What resuming a task reads and writes, two tasks to a cache line; what a task needs only when it
// starts, ends, stops or waits for time or an operation is in its RoutineTaskRest, kept apart.
struct alignas(32) RoutineTask {
  // The innermost routine of a nested chain, where the next step resumes.
  std::coroutine_handle<> leaf;
  Routine::Handle root;
  uint32_t generation = 0;
  // The frame the current wait began in: whatever it waits for, a routine never resumes in that frame.
  int waitFrame = 0;
  RoutineWait wait = RoutineWait::None;
  bool live = false;
  bool running = false;
  bool stopRequested = false;
};

struct RoutineTaskRest {
  double until = 0.0;
  std::shared_ptr<AsyncOperation> operation;
  Behaviour* host = nullptr;
  std::string_view hostType;
};

}  // namespace detail

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const detail::TimeState& time) : m_time(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  Coroutine Start(Behaviour& host, Routine routine);
  // Only a routine of `host` is stopped.
  void Stop(Behaviour& host, const Coroutine& routine);
  void StopAll(Behaviour& host);
  bool IsRunning(const Coroutine& routine) const { return Lookup(routine) != nullptr; }
  size_t liveCount() const { return m_taskCount - m_free.size(); }

  void ResumeFixedUpdate();
  void ResumeUpdate();
  void ResumeEndOfFrame();

 private:
  // Tasks live in blocks that never move, so that the routines' frames can point at their task and a
  // frame's pass walks tasks that sit side by side.
  static constexpr uint32_t kBlockBits = 8;
  static constexpr uint32_t kBlockSize = 1u << kBlockBits;
  struct Block {
    detail::RoutineTask tasks[kBlockSize];
    detail::RoutineTaskRest rest[kBlockSize];
  };
  detail::RoutineTask& TaskAt(uint32_t slot) const {
    return m_blocks[slot >> kBlockBits]->tasks[slot & (kBlockSize - 1)];
  }
  detail::RoutineTaskRest& RestAt(uint32_t slot) const {
    return m_blocks[slot >> kBlockBits]->rest[slot & (kBlockSize - 1)];
  }
  detail::RoutineTask* Lookup(const Coroutine& id) const;
  void Step(detail::RoutineTask& task, uint32_t slot);
  // Files the wait the step just ended on, or ends the task.
  void AfterStep(detail::RoutineTask& task, uint32_t slot);
  void EndStep(detail::RoutineTask& task, uint32_t slot);
  void Finish(detail::RoutineTask& task, uint32_t slot);
  void ResumeList(std::vector<Coroutine>& list);
  bool IsDue(const detail::RoutineTask& task, uint32_t slot) const;

  const detail::TimeState& m_time;
  std::vector<std::unique_ptr<Block>> m_blocks;
  uint32_t m_taskCount = 0;
  std::vector<uint32_t> m_free;
  // A wait resumed in step 4 (next frame, time, operations); the task is named by its place, so that the
  // pass reads no table, and by its generation, so that a task that ended meanwhile is skipped.
  struct Waiting {
    detail::RoutineTask* task;
    uint32_t generation;
    uint32_t slot;
  };
  // In the order they were filed.
  std::vector<Waiting> m_update;
  std::vector<Waiting> m_updateBatch;
  std::vector<Coroutine> m_fixed;
  std::vector<Coroutine> m_endOfFrame;
  std::vector<Coroutine> m_batch;
};

}  // namespace engine
