// A two-phase state machine: a state asked for with NextState takes over at the end of the following
// Update, and its own Update first runs on the call after that. Nothing in the framework drives one;
// it is offered to the scripts and to components to come. Main thread only.
#pragma once

#include <concepts>
#include <memory>
#include <utility>

namespace GameCommon {

template <class TData>
class IState {
 public:
  virtual ~IState() = default;

  virtual void Enter(TData data) = 0;
  virtual void Update(TData data) = 0;
  virtual void Release(TData data) = 0;
};

// States are shared: the owner usually keeps its states to switch back to them, and the machine keeps
// the previous one.
template <class TData, class TState>
requires std::derived_from<TState, IState<TData>>
class FSMMachine {
 public:
  using StatePtr = std::shared_ptr<TState>;

  virtual ~FSMMachine() = default;

  virtual void Update(TData data) {
    if (m_curState) m_curState->Update(data);
    if (!m_nextState) return;
    // Taken out before Release and Enter run, so that a state that asks for another from inside them
    // is heard at the next Update instead of being cleared with this switch.
    StatePtr next = std::move(m_nextState);
    m_nextState = nullptr;
    if (m_curState) m_curState->Release(data);
    next->Enter(data);
    m_preState = std::move(m_curState);
    m_curState = std::move(next);
  }

  // Replaces any state asked for earlier and not yet entered.
  void NextState(StatePtr nextState) { m_nextState = std::move(nextState); }

  // The current state; before the first switch, the one waiting to be entered.
  StatePtr GetState() const { return m_curState ? m_curState : m_nextState; }
  StatePtr GetNextState() const { return m_nextState; }

 protected:
  StatePtr m_curState;
  StatePtr m_nextState;
  StatePtr m_preState;
};

}  // namespace GameCommon
