// The first-in first-out pool every pool of the client builds on, and its last-in first-out sibling:
// subclasses say how an object is made, parked and brought back. T is a handle that tests true while
// its object is usable (engine::Ref<U> or std::shared_ptr<U>). Main thread only.
#pragma once

#include <algorithm>
#include <deque>

#include "framework/core/DebugHelper.h"

namespace Common::Pool {

class IPool {
 public:
  virtual ~IPool() = default;
  virtual void Clear() = 0;
};

namespace detail {

// Both pools but for the end a spawn takes from. Interface is the pool interface the pool implements.
template <class T, class Interface, bool kLatestFirst>
class PoolOf : public Interface {
 public:
  // A free object whose object died while parked is dropped, not handed out; a Create that yields
  // nothing is reported and gives nothing rather than being retried for ever.
  T Spawn() {
    while (!m_data.empty()) {
      T t = TakeFree();
      if (IsPresent(t)) {
        Show(t);
        return t;
      }
    }
    T made = Create();
    if (!IsPresent(made)) {
      GameCommon::DebugTools::DebugHelper::LogError(GameCommon::DebugTools::DebugTypeEnum::RunningLog,
                                                    "Pool create gave nothing.");
      return T{};
    }
    Show(made);
    return made;
  }

  // Absent objects and objects already free are ignored, so a double free cannot hand one object to
  // two users.
  void Free(T t) {
    if (!IsPresent(t)) return;
    if (std::find(m_data.begin(), m_data.end(), t) != m_data.end()) return;
    m_data.push_back(std::move(t));
    Hide(m_data.back());
  }

  void Clear() override {}

 protected:
  virtual T Create() = 0;
  virtual void Hide(T& t) = 0;
  virtual void Show(T& t) = 0;
  virtual bool IsPresent(const T& t) const { return static_cast<bool>(t); }

  // Free objects in the order they were freed.
  std::deque<T> m_data;

 private:
  T TakeFree() {
    T t = std::move(kLatestFirst ? m_data.back() : m_data.front());
    if constexpr (kLatestFirst)
      m_data.pop_back();
    else
      m_data.pop_front();
    return t;
  }
};

}  // namespace detail

// Hands back the oldest free object first.
template <class T>
class Pool : public detail::PoolOf<T, IPool, false> {};

}  // namespace Common::Pool

namespace GameCommon {

class IPool {
 public:
  virtual ~IPool() = default;
  virtual void Clear() = 0;
};

// Hands back the most recently freed object first.
template <class T>
class Pool : public Common::Pool::detail::PoolOf<T, IPool, true> {};

}  // namespace GameCommon
