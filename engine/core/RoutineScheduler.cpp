#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Behaviour.h"
#include "engine/core/CallbackGuard.h"

namespace engine {
namespace {

// Float steps that add up to a wait must not cost an extra frame.
constexpr double kDueTolerance = 1e-6;

}  // namespace

void detail::RoutineNextFrameAwaiter::await_suspend(std::coroutine_handle<> current) {
  task->scheduler->WaitNextFrame(*task, current);
}

void detail::RoutineWaitAwaiter::await_suspend(std::coroutine_handle<> current) {
  task->scheduler->Wait(*task, current, kind, seconds);
}

void detail::RoutineOperationAwaiter::await_suspend(std::coroutine_handle<> current) {
  task->scheduler->WaitForOperation(*task, current, std::move(operation));
}

RoutineScheduler::~RoutineScheduler() {
  for (uint32_t slot = 0; slot < m_taskCount; ++slot) {
    detail::RoutineTask& task = TaskAt(slot);
    if (!task.live) continue;
    task.live = false;
    if (Routine::Handle root = std::exchange(task.root, {})) root.destroy();
  }
}

Coroutine RoutineScheduler::Start(Behaviour& host, Routine routine) {
  Routine::Handle root = routine.Release();
  if (!root) return {};
  uint32_t slot;
  if (!m_free.empty()) {
    slot = m_free.back();
    m_free.pop_back();
  } else {
    slot = m_taskCount;
    if ((slot & (kBlockSize - 1)) == 0) m_blocks.push_back(std::make_unique<detail::RoutineTask[]>(kBlockSize));
    ++m_taskCount;
  }
  detail::RoutineTask& task = TaskAt(slot);
  task.scheduler = this;
  task.root = root;
  task.leaf = root;
  task.host = &host;
  task.hostType = host.m_typeName;
  task.operation.reset();
  task.slot = slot;
  // Generation 0 marks an empty Coroutine handle.
  if (++task.generation == 0) task.generation = 1;
  task.live = true;
  task.running = false;
  task.stopRequested = false;
  root.promise().task = &task;

  const Coroutine id(slot, task.generation);
  host.m_routines.push_back(id);
  Step(task);
  return id;
}

detail::RoutineTask* RoutineScheduler::Lookup(const Coroutine& id) const {
  if (id.m_generation == 0 || id.m_slot >= m_taskCount) return nullptr;
  detail::RoutineTask& task = TaskAt(id.m_slot);
  return task.live && task.generation == id.m_generation ? &task : nullptr;
}

void RoutineScheduler::Step(detail::RoutineTask& task) {
  task.running = true;
  task.leaf.resume();
  task.running = false;
  if (task.root.done()) {
    if (std::exception_ptr error = task.root.promise().exception) {
      try {
        std::rethrow_exception(error);
      } catch (...) {
        detail::LogCallbackException(task.hostType, "coroutine");
      }
    }
    Finish(task);
  } else if (task.stopRequested) {
    Finish(task);
  }
}

void RoutineScheduler::Finish(detail::RoutineTask& task) {
  Routine::Handle root = std::exchange(task.root, {});
  task.leaf = {};
  task.live = false;
  task.stopRequested = false;
  task.operation.reset();
  if (Behaviour* host = std::exchange(task.host, nullptr)) {
    const Coroutine id(task.slot, task.generation);
    auto& routines = host->m_routines;
    if (auto it = std::find(routines.begin(), routines.end(), id); it != routines.end()) routines.erase(it);
  }
  m_free.push_back(task.slot);
  // Last: the frame's locals die here, and their destructors may start or stop routines themselves,
  // even reusing this slot.
  if (root) root.destroy();
}

void RoutineScheduler::Stop(Behaviour& host, const Coroutine& routine) {
  detail::RoutineTask* task = Lookup(routine);
  if (!task || task->host != &host) return;
  // A frame cannot be destroyed while it runs; it ends when it next suspends.
  if (task->running)
    task->stopRequested = true;
  else
    Finish(*task);
}

void RoutineScheduler::StopAll(Behaviour& host) {
  std::vector<Coroutine> routines = std::move(host.m_routines);
  host.m_routines.clear();
  for (const Coroutine& id : routines) {
    detail::RoutineTask* task = Lookup(id);
    if (!task || task->host != &host) continue;
    // The host may be about to die: the task must not reach back to it.
    task->host = nullptr;
    if (task->running)
      task->stopRequested = true;
    else
      Finish(*task);
  }
}

void RoutineScheduler::WaitNextFrame(detail::RoutineTask& task, std::coroutine_handle<> leaf) {
  task.leaf = leaf;
  m_update.push_back(
      Waiter{Coroutine(task.slot, task.generation), detail::RoutineWait::NextFrame, m_time.frameCount, 0.0});
}

void RoutineScheduler::Wait(detail::RoutineTask& task, std::coroutine_handle<> leaf, detail::RoutineWait kind,
                            double seconds) {
  using detail::RoutineWait;
  task.leaf = leaf;
  const Coroutine id(task.slot, task.generation);
  switch (kind) {
    case RoutineWait::FixedUpdate: m_fixed.push_back(id); return;
    case RoutineWait::EndOfFrame: m_endOfFrame.push_back(id); return;
    case RoutineWait::NextFrame: m_update.push_back(Waiter{id, kind, m_time.frameCount, 0.0}); return;
    case RoutineWait::Seconds: m_update.push_back(Waiter{id, kind, m_time.frameCount, m_time.time + seconds}); return;
    case RoutineWait::SecondsRealtime:
      m_update.push_back(Waiter{id, kind, m_time.frameCount, m_time.realtimeSinceStartup + seconds});
      return;
    case RoutineWait::Operation: m_update.push_back(Waiter{id, kind, m_time.frameCount, 0.0}); return;
  }
}

void RoutineScheduler::WaitForOperation(detail::RoutineTask& task, std::coroutine_handle<> leaf,
                                        std::shared_ptr<AsyncOperation>&& operation) {
  task.leaf = leaf;
  task.operation = std::move(operation);
  m_update.push_back(
      Waiter{Coroutine(task.slot, task.generation), detail::RoutineWait::Operation, m_time.frameCount, 0.0});
}

bool RoutineScheduler::IsDue(const Waiter& waiter, const detail::RoutineTask& task) const {
  using detail::RoutineWait;
  // Whatever it waits for, a routine never resumes in the frame it began waiting in.
  if (waiter.frame >= m_time.frameCount) return false;
  switch (waiter.kind) {
    case RoutineWait::NextFrame: return true;
    case RoutineWait::Seconds: return m_time.time + kDueTolerance >= waiter.until;
    case RoutineWait::SecondsRealtime: return m_time.realtimeSinceStartup + kDueTolerance >= waiter.until;
    case RoutineWait::Operation: return !task.operation || task.operation->IsDone();
    default: return true;
  }
}

void RoutineScheduler::ResumeUpdate() {
  m_updateBatch.swap(m_update);
  size_t kept = 0;
  // A pass over thousands of routines waits mostly on memory: each task is fetched a few waiters ahead,
  // and its routine's frame once the task is there.
  constexpr size_t kTaskAhead = 8, kFrameAhead = 4;
  for (size_t i = 0, count = m_updateBatch.size(); i < count; ++i) {
    if (i + kTaskAhead < count && m_updateBatch[i + kTaskAhead].id.m_slot < m_taskCount)
      __builtin_prefetch(&TaskAt(m_updateBatch[i + kTaskAhead].id.m_slot));
    if (i + kFrameAhead < count && m_updateBatch[i + kFrameAhead].id.m_slot < m_taskCount)
      __builtin_prefetch(TaskAt(m_updateBatch[i + kFrameAhead].id.m_slot).leaf.address());
    const Waiter waiter = m_updateBatch[i];
    detail::RoutineTask* task = Lookup(waiter.id);
    if (!task) continue;
    if (!IsDue(waiter, *task)) {
      m_updateBatch[kept++] = waiter;
      continue;
    }
    // Only an operation wait holds one.
    if (waiter.kind == detail::RoutineWait::Operation) task->operation.reset();
    Step(*task);
  }
  // Those still waiting keep their place ahead of the waits filed during this pass.
  if (kept > 0) {
    m_updateBatch.resize(kept);
    m_updateBatch.insert(m_updateBatch.end(), m_update.begin(), m_update.end());
    m_update.swap(m_updateBatch);
  }
  m_updateBatch.clear();
}

void RoutineScheduler::ResumeList(std::vector<Coroutine>& list) {
  m_batch.swap(list);
  for (const Coroutine& id : m_batch)
    if (detail::RoutineTask* task = Lookup(id)) Step(*task);
  m_batch.clear();
}

void RoutineScheduler::ResumeFixedUpdate() { ResumeList(m_fixed); }

void RoutineScheduler::ResumeEndOfFrame() { ResumeList(m_endOfFrame); }

}  // namespace engine
