// The engine's own road back to the main thread. Post() may be called from any thread; Drain() runs on
// the main thread only (the Player drains once a frame); Clear() and PendingCount() from any thread.
// The queue's lock is a leaf: no action runs while it is held.
#pragma once

#include <cstddef>
#include <functional>

namespace engine {

class MainThreadQueue {
 public:
  static void Post(std::function<void()> action);

  // Runs, in posting order, what was posted before this call began; what those actions post waits for
  // the next drain. An action that throws is logged and the rest still run. Returns how many ran.
  // A drain from inside an action does nothing, so that order is never broken.
  static size_t Drain();

  // Drops everything not yet run, including the rest of a drain in progress.
  static void Clear();
  static size_t PendingCount();

  // The main thread is the one that made the running Player; before any Player, the thread that
  // started the process. Any thread may ask.
  static bool IsMainThread();
  // The Player calls this from its constructor.
  static void SetMainThread();
};

}  // namespace engine
