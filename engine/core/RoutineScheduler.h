// Engine-internal: the Player's routine scheduler. Each started routine is a task in a slot table; waits
// are kept per phase as (slot, generation) pairs, so a stopped task's stale entries are skipped, never
// followed. Resuming 10,000 routines a frame is a walk over one vector. Main thread only.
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

// One cache line holds what resuming a task reads and writes (the fields up to `scheduler`); the rest
// is read only when a task starts, ends, stops or waits for an operation.
struct alignas(64) RoutineTask {
  uint32_t generation = 0;
  uint32_t slot = 0;
  bool live = false;
  bool running = false;
  bool stopRequested = false;
  // The innermost routine of a nested chain, where the next step resumes.
  std::coroutine_handle<> leaf;
  Routine::Handle root;
  RoutineScheduler* scheduler = nullptr;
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

  // From the awaiters: files the wait of `task`, which is suspending at `leaf`.
  void WaitNextFrame(detail::RoutineTask& task, std::coroutine_handle<> leaf);
  void Wait(detail::RoutineTask& task, std::coroutine_handle<> leaf, detail::RoutineWait kind, double seconds);
  void WaitForOperation(detail::RoutineTask& task, std::coroutine_handle<> leaf,
                        std::shared_ptr<AsyncOperation>&& operation);

 private:
  struct Waiter {
    Coroutine id;
    detail::RoutineWait kind;
    int frame;
    double until;
  };

  // Tasks live in blocks that never move, so that the routines' frames can point at their task and a
  // frame's pass walks tasks that sit side by side.
  static constexpr uint32_t kBlockBits = 8;
  static constexpr uint32_t kBlockSize = 1u << kBlockBits;
  detail::RoutineTask& TaskAt(uint32_t slot) const { return m_blocks[slot >> kBlockBits][slot & (kBlockSize - 1)]; }
  detail::RoutineTask* Lookup(const Coroutine& id) const;
  void Step(detail::RoutineTask& task);
  void Finish(detail::RoutineTask& task);
  void ResumeList(std::vector<Coroutine>& list);
  bool IsDue(const Waiter& waiter, const detail::RoutineTask& task) const;

  const detail::TimeState& m_time;
  std::vector<std::unique_ptr<detail::RoutineTask[]>> m_blocks;
  uint32_t m_taskCount = 0;
  std::vector<uint32_t> m_free;
  std::vector<Waiter> m_update;
  std::vector<Waiter> m_updateBatch;
  std::vector<Coroutine> m_fixed;
  std::vector<Coroutine> m_endOfFrame;
  std::vector<Coroutine> m_batch;
};

}  // namespace engine
