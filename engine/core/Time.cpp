/*
 * Answers the clock's getters and setters from the TimeState inside the current Player. Getters
 * read through State, which substitutes a constant starting state when there is no Player. Setters
 * check the value first and then ask MutableState for a writable state, so a refused value or a
 * missing Player leaves the clock as it was.
 */
#include "engine/core/Time.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Player.h"

namespace engine {
const detail::TimeState& Time::State() {
  static const detail::TimeState idle;
  Player* player = Player::Current();
  return player ? player->m_time : idle;
}

// The caller must test for null; `setter` only names the calling function in the log.
detail::TimeState* Time::MutableState(const char* setter) {
  Player* player = Player::Current();
  if (!player) Debug::LogError(std::string("Time::") + setter + ": no Player is running; nothing was changed");
  return player ? &player->m_time : nullptr;
}

float Time::time() {
  const auto& state = State();
  return static_cast<float>(state.inFixedTimeStep ? state.fixedTime : state.time);
}
double Time::timeAsDouble() {
  const auto& state = State();
  return state.inFixedTimeStep ? state.fixedTime : state.time;
}
float Time::deltaTime() {
  const auto& state = State();
  return state.inFixedTimeStep ? state.fixedDeltaTime : state.deltaTime;
}
float Time::timeSinceLevelLoad() {
  const auto& state = State();
  const double now = state.inFixedTimeStep ? state.fixedTime : state.time;
  // levelLoadTime is taken from `time`, and fixedTime can lag behind it: a load at 3.00 seen from
  // a fixed step at 2.98 gives 0, not -0.02.
  return static_cast<float>(now > state.levelLoadTime ? now - state.levelLoadTime : 0.0);
}
float Time::unscaledTime() { return static_cast<float>(State().unscaledTime); }
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(State().realtimeSinceStartup); }
double Time::realtimeSinceStartupAsDouble() { return State().realtimeSinceStartup; }
float Time::timeScale() { return State().timeScale; }
float Time::fixedDeltaTime() { return State().fixedDeltaTime; }
float Time::fixedTime() { return static_cast<float>(State().fixedTime); }
int Time::frameCount() { return State().frameCount; }
int Time::captureFramerate() { return State().captureFramerate; }
float Time::maximumDeltaTime() { return State().maximumDeltaTime; }
bool Time::inFixedTimeStep() { return State().inFixedTimeStep; }

void Time::SetTimeScale(float scale) {
  // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
  if (!(scale >= 0.0f)) {
    Debug::LogError("Time::SetTimeScale(" + std::to_string(scale) + "): the time scale cannot be negative; it stays " +
                    std::to_string(timeScale()));
    return;
  }
  if (auto* state = MutableState("SetTimeScale")) state->timeScale = scale;
}

void Time::SetFixedDeltaTime(float seconds) {
  SetPositive(&detail::TimeState::fixedDeltaTime, seconds, "SetFixedDeltaTime");
}

void Time::SetCaptureFramerate(int rate) {
  // A negative rate is stored as 0, which means no capture.
  if (auto* state = MutableState("SetCaptureFramerate")) state->captureFramerate = rate > 0 ? rate : 0;
}

void Time::SetMaximumDeltaTime(float seconds) {
  SetPositive(&detail::TimeState::maximumDeltaTime, seconds, "SetMaximumDeltaTime");
}

// The member pointer picks the field, so both step settings share one check and one message.
// Without a Player, the message for a bad value quotes the starting value.
void Time::SetPositive(float detail::TimeState::*field, float seconds, const char* setter) {
  if (!(seconds > 0.0f)) {
    Debug::LogError(std::string("Time::") + setter + "(" + std::to_string(seconds) +
                    "): the value must be positive; it stays " + std::to_string(State().*field));
    return;
  }
  if (auto* state = MutableState(setter)) state->*field = seconds;
}

}  // namespace engine
