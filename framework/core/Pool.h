// The first-in first-out pool every pool of the client builds on, and its last-in first-out sibling:
// subclasses say how an object is made, parked and brought back. T is a handle that tests true while
// its object is usable (engine::Ref<U> or std::shared_ptr<U>). Main thread only.
#pragma once

#include <algorithm>
#include <deque>
#include <vector>

#include "framework/core/DebugHelper.h"

namespace Common::Pool {

class IPool {
 public:
  virtual ~IPool() = default;
  virtual void Clear() = 0;
};

template <class T>
class Pool : public IPool {
 public:
  // The oldest usable free object, else a new one. A free object whose object died while parked is
  // dropped, not handed out; a Create that yields nothing is reported and gives nothing rather than
  // being retried for ever.
  T Spawn() {
    while (!m_data.empty()) {
      T t = std::move(m_data.front());
      m_data.pop_front();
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
    m_data.push_back(t);
    Hide(m_data.back());
  }

  void Clear() override {}

 protected:
  virtual T Create() = 0;
  virtual void Hide(T& t) = 0;
  virtual void Show(T& t) = 0;
  virtual bool IsPresent(const T& t) const { return static_cast<bool>(t); }

  std::deque<T> m_data;
};

}  // namespace Common::Pool

namespace GameCommon {

class IPool {
 public:
  virtual ~IPool() = default;
  virtual void Clear() = 0;
};

// Hands back the most recently freed object first, so the one most likely still warm is reused.
template <class T>
class Pool : public IPool {
 public:
  // A free object whose object died while parked is dropped, not handed out; a Create that yields
  // nothing gives nothing, since there is nothing to show.
  T Spawn() {
    while (!m_data.empty()) {
      T t = std::move(m_data.back());
      m_data.pop_back();
      if (IsPresent(t)) {
        Show(t);
        return t;
      }
    }
    T made = Create();
    if (!IsPresent(made)) return T{};
    Show(made);
    return made;
  }

  // Absent objects and objects already free are ignored: a double free would hand one object to two
  // users.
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

  std::vector<T> m_data;
};

}  // namespace GameCommon
