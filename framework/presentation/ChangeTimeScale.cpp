/*
 * Runs a two-step timeline on the real clock: Start notes the time, and Update sets the scale and
 * later restores 1, each guarded by a flag so that it happens once. Both flags up means finished
 * or cancelled. The static list lets one call cancel every live component.
 */
#include "framework/presentation/ChangeTimeScale.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace {

std::string Now() {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", engine::Time::realtimeSinceStartup());
  return buffer;
}

}  // namespace

void ChangeTimeScale::Awake() { changeTimeScaleList.push_back(this); }

void ChangeTimeScale::OnDestroy() {
  std::erase(changeTimeScaleList, this);
  // A cancel set both flags, and keeps the scale.
  if (isStart && !isEnd) engine::Time::SetTimeScale(1.0f);
}

void ChangeTimeScale::Start() {
  startTime = engine::Time::realtimeSinceStartup();
  isStart = false;
  isEnd = false;
}

void ChangeTimeScale::Update() {
  if (isStart && isEnd) return;
  timer = engine::Time::realtimeSinceStartup() - startTime;
  if (timer >= delayTime && !isStart) {
    isStart = true;
    engine::Debug::LogError("开始了" + Now());
    engine::Time::SetTimeScale(scale);
  }
  // Not an else: after a long frame both steps can run in one Update. With delayTime 0 and time 1,
  // a first check at 1.5 s sets the scale and restores 1.
  if (timer >= delayTime + time && !isEnd) {
    isEnd = true;
    engine::Debug::LogError("结束了" + Now());
    engine::Time::SetTimeScale(1.0f);
  }
}

void ChangeTimeScale::CancelChangeTimeScale() {
  isStart = true;
  isEnd = true;
}

void ChangeTimeScale::CancelAllChangeTimeScale() {
  // A copy: nothing here destroys one, but the list is the components' own.
  const std::vector<ChangeTimeScale*> live = changeTimeScaleList;
  for (ChangeTimeScale* change : live) change->CancelChangeTimeScale();
}
