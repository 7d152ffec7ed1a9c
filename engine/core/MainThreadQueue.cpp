#include "engine/core/MainThreadQueue.h"

#include <atomic>
#include <thread>

#include <deque>
#include <exception>
#include <mutex>
#include <string>

#include "engine/core/Debug.h"

namespace engine {
namespace {

struct Queue {
  std::mutex mutex;
  std::deque<std::function<void()>> actions;
  // Bumped by Clear so that a drain in progress notices and stops taking actions from its batch.
  unsigned long generation = 0;
  bool draining = false;
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

void RunGuarded(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    Debug::LogError(std::string("Exception in main-thread action: ") + e.what());
  } catch (...) {
    Debug::LogError("Exception in main-thread action: unknown exception");
  }
}

}  // namespace

void MainThreadQueue::Post(std::function<void()> action) {
  if (!action) return;
  Queue& queue = TheQueue();
  std::lock_guard lock(queue.mutex);
  queue.actions.push_back(std::move(action));
}

size_t MainThreadQueue::Drain() {
  Queue& queue = TheQueue();
  std::deque<std::function<void()>> batch;
  unsigned long generation = 0;
  {
    std::lock_guard lock(queue.mutex);
    if (queue.draining) return 0;
    queue.draining = true;
    batch.swap(queue.actions);
    generation = queue.generation;
  }

  size_t ran = 0;
  while (!batch.empty()) {
    {
      std::lock_guard lock(queue.mutex);
      if (queue.generation != generation) break;
    }
    // The action leaves the batch before it runs, so its captures die here even if it throws.
    auto action = std::move(batch.front());
    batch.pop_front();
    RunGuarded(action);
    ++ran;
  }

  std::lock_guard lock(queue.mutex);
  queue.draining = false;
  return ran;
}

void MainThreadQueue::Clear() {
  Queue& queue = TheQueue();
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(queue.mutex);
    dropped.swap(queue.actions);
    ++queue.generation;
  }
  // Dropped actions are destroyed outside the lock: their captures may post or log.
}

size_t MainThreadQueue::PendingCount() {
  Queue& queue = TheQueue();
  std::lock_guard lock(queue.mutex);
  return queue.actions.size();
}

namespace {
// Static initialisation runs on the thread that starts the process.
std::atomic<std::thread::id> g_mainThread{std::this_thread::get_id()};
}  // namespace

bool MainThreadQueue::IsMainThread() { return std::this_thread::get_id() == g_mainThread.load(std::memory_order_acquire); }

void MainThreadQueue::SetMainThread() { g_mainThread.store(std::this_thread::get_id(), std::memory_order_release); }

}  // namespace engine
