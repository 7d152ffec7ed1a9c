// Queues work on the engine's one shared thread pool.
// Threads: AddWork may be called from any thread; the callbacks run on pool threads, never on the main
// thread, so they must not touch engine objects or the scripts.
#pragma once

#include <any>
#include <functional>

class ThreadWorkPool {
 public:
  // An exception escaping a callback is logged by the pool and goes no further. An empty callback is
  // refused with an error line.
  static void AddWork(std::function<void(std::any)> callback, std::any o);
  static void AddWork(std::function<void()> callback);
};
