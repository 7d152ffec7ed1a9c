// The body of a worker thread: Run repeats the worker's Work once per cycle until the stop flag is set.
// Threads: Run, Init, Work and UnInit run on the worker thread; Stop and Wake may be called from any
// thread (normally the main thread) while Run is in progress.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class IThreadWorkerBase {
 public:
  IThreadWorkerBase();
  virtual ~IThreadWorkerBase();
  IThreadWorkerBase(const IThreadWorkerBase&) = delete;
  IThreadWorkerBase& operator=(const IThreadWorkerBase&) = delete;

  // Sets the stop flag and wakes the worker out of its pause and out of any call it is blocked in;
  // the thread ends after its current cycle and, on its way out, runs UnInit itself. Does not wait.
  virtual void Stop();
  virtual void Init() = 0;
  virtual void Work() = 0;
  // Releases what the worker holds. Safe to call more than once.
  virtual void UnInit() = 0;

  // The thread body: { Work; pause one cycle } until the stop flag is set, tested before every cycle
  // too, so a stop that comes before the first cycle connects nothing. Then UnInit.
  void Run();

  bool ShouldStop() const { return m_shouldStop.load(std::memory_order_acquire); }
  // True from the moment a thread is handed the worker until its Run has returned.
  bool IsRunning() const { return m_running.load(std::memory_order_acquire); }
  void MarkRunning() { m_running.store(true, std::memory_order_release); }
  // Whether the caller is the thread inside Run.
  bool OnWorkerThread() const { return m_runner.load(std::memory_order_acquire) == std::this_thread::get_id(); }

  // Counts the threads that run a worker, so that a shutdown (and a test) can wait for the threads its
  // owners let go of without joining. Started on the owner's thread, ended by the thread itself once it
  // has dropped its share of the worker.
  static void ThreadStarted();
  static void ThreadEnded();
  // True when every such thread has ended within `timeout`.
  static bool WaitForAllThreads(std::chrono::milliseconds timeout);

  std::chrono::milliseconds CyclePeriod() const { return m_cyclePeriod; }
  void SetCyclePeriod(std::chrono::milliseconds period) { m_cyclePeriod = period; }

 protected:
  // Pauses until `deadline` or until Stop; false when woken by Stop.
  bool PauseUntil(std::chrono::steady_clock::time_point deadline);
  // The descriptor that becomes readable once Stop has been called: blocking calls of the worker
  // poll it beside their socket, so that a stop never waits for a time-out.
  int WakeDescriptor() const { return m_wakeFd; }

  std::atomic<bool> m_shouldStop{false};

 private:
  std::atomic<bool> m_running{false};
  std::atomic<std::thread::id> m_runner{};
  std::chrono::milliseconds m_cyclePeriod{30};
  static inline std::mutex s_threadsLock;
  static inline std::condition_variable s_threadsEnded;
  static inline int s_threads = 0;
  int m_wakeFd = -1;
};
