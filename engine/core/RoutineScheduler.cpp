#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/CallbackGuard.h"

namespace engine {
namespace {

// Float steps that add up to a wait must not cost an extra frame.
constexpr double kDueTolerance = 1e-6;

}  // namespace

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
    if ((slot & (kBlockSize - 1)) == 0) m_blocks.push_back(std::make_unique<Block>());
    ++m_taskCount;
  }
  detail::RoutineTask& task = TaskAt(slot);
  detail::RoutineTaskRest& rest = RestAt(slot);
  task.root = root;
  task.leaf = root;
  task.wait = detail::RoutineWait::None;
  rest.host = &host;
  rest.hostType = host.m_typeName;
  rest.operation.reset();
  // Generation 0 marks an empty Coroutine handle.
  if (++task.generation == 0) task.generation = 1;
  task.live = true;
  task.running = false;
  task.stopRequested = false;

  const Coroutine id(slot, task.generation);
  host.m_routines.push_back(id);
  Step(task, slot);
  return id;
}

detail::RoutineTask* RoutineScheduler::Lookup(const Coroutine& id) const {
  if (id.m_generation == 0 || id.m_slot >= m_taskCount) return nullptr;
  detail::RoutineTask& task = TaskAt(id.m_slot);
  return task.live && task.generation == id.m_generation ? &task : nullptr;
}

void RoutineScheduler::Step(detail::RoutineTask& task, uint32_t slot) {
  task.running = true;
  task.leaf.resume();
  task.running = false;
  AfterStep(task, slot);
}

void RoutineScheduler::AfterStep(detail::RoutineTask& task, uint32_t slot) {
  using detail::RoutineWait;
  detail::RoutineSuspension& suspension = detail::g_suspension;
  // Taken, so that the next step's record starts empty: a step that starts other routines and then
  // ends must not find their waits.
  const RoutineWait wait = std::exchange(suspension.wait, RoutineWait::None);
  // No noted wait: the routine ran to its end (or failed) instead of suspending.
  if (wait == RoutineWait::None || task.stopRequested || task.root.done()) [[unlikely]] {
    suspension.operation.reset();
    EndStep(task, slot);
    return;
  }
  const Coroutine id(slot, task.generation);
  const Waiting waiting{&task, task.generation, slot};
  task.leaf = suspension.leaf;
  task.wait = wait;
  task.waitFrame = m_time.frameCount;
  switch (wait) {
    case RoutineWait::NextFrame: m_update.push_back(waiting); return;
    case RoutineWait::Operation:
      RestAt(slot).operation = std::move(suspension.operation);
      m_update.push_back(waiting);
      return;
    case RoutineWait::Seconds:
      RestAt(slot).until = m_time.time + suspension.seconds;
      m_update.push_back(waiting);
      return;
    case RoutineWait::SecondsRealtime:
      RestAt(slot).until = m_time.realtimeSinceStartup + suspension.seconds;
      m_update.push_back(waiting);
      return;
    case RoutineWait::FixedUpdate: m_fixed.push_back(id); return;
    case RoutineWait::EndOfFrame: m_endOfFrame.push_back(id); return;
    case RoutineWait::None: return;
  }
}

void RoutineScheduler::EndStep(detail::RoutineTask& task, uint32_t slot) {
  if (task.root.done()) {
    if (std::exception_ptr error = task.root.promise().exception) {
      try {
        std::rethrow_exception(error);
      } catch (...) {
        detail::LogCallbackException(RestAt(slot).hostType, "coroutine");
      }
    }
  }
  Finish(task, slot);
}

void RoutineScheduler::Finish(detail::RoutineTask& task, uint32_t slot) {
  detail::RoutineTaskRest& rest = RestAt(slot);
  Routine::Handle root = std::exchange(task.root, {});
  task.leaf = {};
  task.live = false;
  task.stopRequested = false;
  task.wait = detail::RoutineWait::None;
  rest.operation.reset();
  if (Behaviour* host = std::exchange(rest.host, nullptr)) {
    const Coroutine id(slot, task.generation);
    auto& routines = host->m_routines;
    if (auto it = std::find(routines.begin(), routines.end(), id); it != routines.end()) routines.erase(it);
  }
  // Waits still filed for the task name the old generation, so they are skipped.
  if (++task.generation == 0) task.generation = 1;
  m_free.push_back(slot);
  // Last: the frame's locals die here, and their destructors may start or stop routines themselves,
  // even reusing this slot.
  if (root) root.destroy();
}

void RoutineScheduler::Stop(Behaviour& host, const Coroutine& routine) {
  detail::RoutineTask* task = Lookup(routine);
  if (!task || RestAt(routine.m_slot).host != &host) return;
  // A frame cannot be destroyed while it runs; it ends when it next suspends.
  if (task->running)
    task->stopRequested = true;
  else
    Finish(*task, routine.m_slot);
}

void RoutineScheduler::StopAll(Behaviour& host) {
  std::vector<Coroutine> routines = std::move(host.m_routines);
  host.m_routines.clear();
  for (const Coroutine& id : routines) {
    detail::RoutineTask* task = Lookup(id);
    if (!task || RestAt(id.m_slot).host != &host) continue;
    // The host may be about to die: the task must not reach back to it.
    RestAt(id.m_slot).host = nullptr;
    if (task->running)
      task->stopRequested = true;
    else
      Finish(*task, id.m_slot);
  }
}

bool RoutineScheduler::IsDue(const detail::RoutineTask& task, uint32_t slot) const {
  using detail::RoutineWait;
  if (task.waitFrame >= m_time.frameCount) return false;
  switch (task.wait) {
    case RoutineWait::NextFrame: return true;
    case RoutineWait::Seconds: return m_time.time + kDueTolerance >= RestAt(slot).until;
    case RoutineWait::SecondsRealtime: return m_time.realtimeSinceStartup + kDueTolerance >= RestAt(slot).until;
    case RoutineWait::Operation: {
      const auto& operation = RestAt(slot).operation;
      return !operation || operation->IsDone();
    }
    default: return true;
  }
}

void RoutineScheduler::ResumeUpdate() {
  m_updateBatch.swap(m_update);
  size_t kept = 0;
  const int frame = m_time.frameCount;
  detail::RoutineSuspension& suspension = detail::g_suspension;
  for (size_t i = 0, count = m_updateBatch.size(); i < count; ++i) {
    const Waiting waiting = m_updateBatch[i];
    detail::RoutineTask* task = waiting.task;
    if (task->generation != waiting.generation) continue;
    if (task->wait != detail::RoutineWait::NextFrame || task->waitFrame >= frame) [[unlikely]] {
      if (!IsDue(*task, waiting.slot)) {
        m_updateBatch[kept++] = waiting;
        continue;
      }
      if (task->wait == detail::RoutineWait::Operation) RestAt(waiting.slot).operation.reset();
    }
    task->running = true;
    task->leaf.resume();
    task->running = false;
    // The commonest step by far waits for the next frame again.
    if (suspension.wait == detail::RoutineWait::NextFrame && !task->stopRequested) [[likely]] {
      suspension.wait = detail::RoutineWait::None;
      task->leaf = suspension.leaf;
      task->waitFrame = frame;
      m_update.push_back(waiting);
      continue;
    }
    AfterStep(*task, waiting.slot);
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
    if (detail::RoutineTask* task = Lookup(id)) Step(*task, id.m_slot);
  m_batch.clear();
}

void RoutineScheduler::ResumeFixedUpdate() { ResumeList(m_fixed); }

void RoutineScheduler::ResumeEndOfFrame() { ResumeList(m_endOfFrame); }

}  // namespace engine
