// The owner of a worker and of the thread that runs it. The thread holds a share of the worker, so a
// worker is never destroyed while its thread still runs, even when the owner lets go of both without
// waiting (as MapServer does on a disconnect).
// Threads: every member runs on the owner's thread (the main thread for MapServer); the worker's Run
// runs on the thread this class starts.
#pragma once

#include <memory>
#include <thread>

#include "framework/net/IThreadWorkerBase.h"

template <class T>
class ThreadBase {
 public:
  // Creates the worker; the thread is made by Start.
  ThreadBase() : m_worker(std::make_shared<T>()) {}
  virtual ~ThreadBase() { DropThread(); }
  ThreadBase(const ThreadBase&) = delete;
  ThreadBase& operator=(const ThreadBase&) = delete;

  // The worker's Init, then its thread.
  void Start() {
    m_worker->Init();
    StartThread();
  }
  // The worker's Stop, then waits for its thread to end.
  void Stop() {
    m_worker->Stop();
    if (m_thread.joinable()) m_thread.join();
  }
  // Stop, then the worker's UnInit (already run by the thread on its way out; a second run is harmless).
  void Over() {
    Stop();
    m_worker->UnInit();
  }

  const std::shared_ptr<T>& Worker() const { return m_worker; }

 protected:
  void StartThread() {
    DropThread();
    m_worker->MarkRunning();
    IThreadWorkerBase::ThreadStarted();
    m_thread = std::thread([worker = m_worker]() mutable {
      worker->Run();
      // The last share may be this one: the worker goes before the thread counts as ended.
      worker.reset();
      IThreadWorkerBase::ThreadEnded();
    });
  }
  // Lets the thread go on to its end on its own; it keeps the worker alive until then.
  void DropThread() {
    if (m_thread.joinable()) m_thread.detach();
  }
  bool HasThread() const { return m_thread.joinable(); }

  std::shared_ptr<T> m_worker;
  std::thread m_thread;
};
