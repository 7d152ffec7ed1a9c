// Frame-stepped routines as C++20 coroutines. A function returning Routine is a routine; it does
// nothing until a Behaviour starts it (StartCoroutine steps it once at once) or another routine
// awaits it. Inside, it may co_await:
//   NextFrame{}                  resumes in step 4 of the next frame, after Update
//   WaitForSeconds{s}            scaled time (stalls while the time scale is 0), step 4
//   WaitForSecondsRealtime{s}    real time, step 4
//   WaitForEndOfFrame{}          step 5, after LateUpdate and the GUI pass
//   WaitForFixedUpdate{}         step 3, after each FixedUpdate pass
//   a std::shared_ptr to an AsyncOperation (or a subclass): a done operation does not suspend; one
//                                that completes later resumes the routine in the next routine pass
//                                of step 4 (of a later frame than the wait began in), never inside
//                                whoever completed it
//   a Routine (co_await Child();): runs the child to its end and resumes right after it
// A routine dies with its host (destroyed or deactivated, not merely disabled): its frame, and the
// frames of the routines it awaits, are destroyed, so every local's destructor runs. An exception that
// escapes ends the whole routine and is logged ("Exception in <Type>.coroutine: ..."); a parent may
// catch what a nested routine throws.
//
// Parameters are taken BY VALUE: a routine outlives the call that made it, so a reference parameter
// would dangle after the first suspension. For the same reason a lambda that is a routine must not
// capture anything (its captures live in the lambda object, not in the routine's frame); pass what it
// needs as parameters. Main thread only.
#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

#include "engine/core/AsyncOperation.h"

namespace engine {

struct NextFrame {};
struct WaitForSeconds {
  float seconds = 0.0f;
};
struct WaitForSecondsRealtime {
  float seconds = 0.0f;
};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};

// What StartCoroutine hands back: names one started routine for StopCoroutine. Stays valid to hold
// after the routine ended (stopping it then does nothing).
class Coroutine {
 public:
  Coroutine() = default;
  // True for a handle of a routine that was started (whether or not it still runs).
  explicit operator bool() const { return m_generation != 0; }
  bool operator==(const Coroutine&) const = default;

 private:
  friend class RoutineScheduler;
  Coroutine(uint32_t slot, uint32_t generation) : m_slot(slot), m_generation(generation) {}

  uint32_t m_slot = 0;
  uint32_t m_generation = 0;
};

namespace detail {

enum class RoutineWait : uint8_t { None, NextFrame, Seconds, SecondsRealtime, EndOfFrame, FixedUpdate, Operation };

// What the step that just ran ended on. The awaiters only note it as the routine suspends; the
// scheduler files the wait once the step has returned. Routines step on the main thread alone, one at
// a time (a step that starts another routine sees that routine's step filed before it goes on), so one
// record serves them all: suspending costs a few stores, no call and no look at the task, which is most
// of what resuming thousands of routines a frame costs.
struct RoutineSuspension {
  // The innermost suspended routine, where the next step resumes.
  std::coroutine_handle<> leaf;
  RoutineWait wait = RoutineWait::None;
  double seconds = 0.0;
  // Only an operation wait holds one.
  std::shared_ptr<AsyncOperation> operation;
};

inline RoutineSuspension g_suspension;

struct RoutineNextFrameAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> current) const noexcept {
    g_suspension.leaf = current;
    g_suspension.wait = RoutineWait::NextFrame;
  }
  void await_resume() const noexcept {}
};

struct RoutineWaitAwaiter {
  RoutineWait kind;
  double seconds;

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> current) const noexcept {
    g_suspension.leaf = current;
    g_suspension.wait = kind;
    g_suspension.seconds = seconds;
  }
  void await_resume() const noexcept {}
};

struct RoutineOperationAwaiter {
  std::shared_ptr<AsyncOperation> operation;

  // A done operation does not suspend.
  bool await_ready() const noexcept { return !operation || operation->IsDone(); }
  void await_suspend(std::coroutine_handle<> current) noexcept {
    g_suspension.leaf = current;
    g_suspension.wait = RoutineWait::Operation;
    g_suspension.operation = std::move(operation);
  }
  void await_resume() const noexcept {}
};

}  // namespace detail

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct NestedAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const;
  };

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    // A nested routine hands control straight back to the routine that awaited it.
    std::coroutine_handle<> await_suspend(Handle self) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    Handle parent;
    std::exception_ptr exception;

    Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { exception = std::current_exception(); }

    detail::RoutineNextFrameAwaiter await_transform(NextFrame) { return {}; }
    detail::RoutineWaitAwaiter await_transform(WaitForSeconds wait) {
      return {detail::RoutineWait::Seconds, wait.seconds};
    }
    detail::RoutineWaitAwaiter await_transform(WaitForSecondsRealtime wait) {
      return {detail::RoutineWait::SecondsRealtime, wait.seconds};
    }
    detail::RoutineWaitAwaiter await_transform(WaitForEndOfFrame) { return {detail::RoutineWait::EndOfFrame, 0.0}; }
    detail::RoutineWaitAwaiter await_transform(WaitForFixedUpdate) { return {detail::RoutineWait::FixedUpdate, 0.0}; }
    template <class T>
    requires std::derived_from<T, AsyncOperation> detail::RoutineOperationAwaiter await_transform(
        std::shared_ptr<T> operation) {
      return {std::move(operation)};
    }
    NestedAwaiter await_transform(Routine&& child) noexcept { return NestedAwaiter{child.m_handle}; }
  };

  Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (m_handle) m_handle.destroy();
      m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
  }
  // A routine never started (or already handed on) frees its frame here.
  ~Routine() {
    if (m_handle) m_handle.destroy();
  }

 private:
  friend class RoutineScheduler;

  explicit Routine(Handle handle) : m_handle(handle) {}
  Handle Release() noexcept { return std::exchange(m_handle, {}); }

  Handle m_handle;
};

inline std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
  child.promise().parent = parent;
  return child;
}

inline void Routine::NestedAwaiter::await_resume() const {
  if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
}

inline std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle self) noexcept {
  if (Handle parent = self.promise().parent) return parent;
  return std::noop_coroutine();
}

}  // namespace engine
