// Threads: Run and PauseUntil on the worker thread; Stop on any thread (see the header).
#include "framework/net/IThreadWorkerBase.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>

IThreadWorkerBase::IThreadWorkerBase() : m_wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (m_wakeFd < 0) throw std::runtime_error("IThreadWorkerBase: cannot create the wake descriptor");
}

IThreadWorkerBase::~IThreadWorkerBase() { close(m_wakeFd); }

void IThreadWorkerBase::Stop() {
  m_shouldStop.store(true, std::memory_order_release);
  // The counter stays non-zero: every later poll of the descriptor returns at once.
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(m_wakeFd, &one, sizeof one);
}

void IThreadWorkerBase::Run() {
  m_running.store(true, std::memory_order_release);
  m_runner.store(std::this_thread::get_id(), std::memory_order_release);
  auto next = std::chrono::steady_clock::now();
  while (!ShouldStop()) {
    Work();
    // The period is counted from the start of each cycle, so the time a cycle's work takes does not
    // stretch the pace the receive ceiling is reckoned on.
    next += m_cyclePeriod;
    const auto now = std::chrono::steady_clock::now();
    if (next < now) next = now;
    if (!PauseUntil(next)) break;
  }
  UnInit();
  m_runner.store(std::thread::id(), std::memory_order_release);
  m_running.store(false, std::memory_order_release);
}

bool IThreadWorkerBase::PauseUntil(std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    if (ShouldStop()) return false;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return !ShouldStop();
    pollfd wake{m_wakeFd, POLLIN, 0};
    const int ready = poll(&wake, 1, static_cast<int>(left.count()));
    if (ready > 0) return false;
    if (ready < 0 && errno != EINTR) return !ShouldStop();
  }
}

void IThreadWorkerBase::ThreadStarted() {
  std::lock_guard lock(s_threadsLock);
  ++s_threads;
}

void IThreadWorkerBase::ThreadEnded() {
  std::lock_guard lock(s_threadsLock);
  if (--s_threads == 0) s_threadsEnded.notify_all();
}

bool IThreadWorkerBase::WaitForAllThreads(std::chrono::milliseconds timeout) {
  std::unique_lock lock(s_threadsLock);
  return s_threadsEnded.wait_for(lock, timeout, [] { return s_threads == 0; });
}
