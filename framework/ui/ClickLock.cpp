#include "framework/ui/ClickLock.h"

#include <any>

#include "engine/core/Time.h"

// The lock's time is the Player's real time, which starts again at 0 with the next Player: a lock held
// at the end would refuse that Player's clicks until its clock caught up.
ClickLock::ClickLock() { EndWithPlayer(); }

ClickLock::~ClickLock() {
  if (!mTimeTask) return;
  // The timer service may outlive this instance: the task must neither call back into it nor linger.
  mTimeTask->NoUse();
  mTimeTask->Stop();
  if (TimeTaskManager::HasInstance()) TimeTaskManager::Instance().RemoveTask(mTimeTask);
}

void ClickLock::SetBtnIsCanClick() {
  // A lock asked for while one holds does not lengthen it: the click that started it decides.
  if (!IsClickLocked()) m_lockedAt = engine::Time::realtimeSinceStartupAsDouble();
  mIsCantClick = true;
  if (mTimeTask) {
    mTimeTask->Work();
    return;
  }
  mTimeTask = TimeTaskManager::Instance().AddTask(
      [this](std::any) {
        // The timer may fire early (it counts time from before the click, and after a long idle the
        // whole idle); the click's own time decides, so an early firing just waits for the next one.
        if (!IsClickLocked()) mTimeTask->Stop();
      },
      0.0f, static_cast<float>(kClickLockSeconds), std::any{}, true);
}

bool ClickLock::IsClickLocked() {
  if (!mIsCantClick) return false;
  // A hair of tolerance: the clock is summed frame by frame in floating point.
  if (engine::Time::realtimeSinceStartupAsDouble() - m_lockedAt + 1e-6 >= kClickLockSeconds) mIsCantClick = false;
  return mIsCantClick;
}
