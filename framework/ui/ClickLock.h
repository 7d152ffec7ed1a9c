// The global click lock: an accepted click refuses every listener's clicks for a moment, so that one
// tap cannot open a window twice. The widget listeners ask it through the gate the UI manager installs.
// Main thread only.
#pragma once

#include <memory>

#include "framework/core/SingleInstance.h"
#include "framework/core/TimeTask.h"

class ClickLock : public SingleInstance<ClickLock> {
 public:
  ClickLock();
  // Ends the lock's timer, whose callback reaches this instance.
  ~ClickLock() override;
  ClickLock(const ClickLock&) = delete;
  ClickLock& operator=(const ClickLock&) = delete;

  // How long an accepted click locks every listener, in real seconds.
  static constexpr double kClickLockSeconds = 0.2;

  // Locks every listener click for kClickLockSeconds of real time from now; while a lock holds, it
  // stays as it is.
  void SetBtnIsCanClick();
  // Whether clicks are refused now; the listeners' gate. Time-scale independent.
  bool IsClickLocked();

  // Set while clicks are refused. m_lockedAt is the real time of the accepted click, which decides; the
  // timer only clears the flag for readers that look at it between clicks.
  bool mIsCantClick = false;
  std::shared_ptr<TimeTask> mTimeTask;

 private:
  double m_lockedAt = 0.0;
};
