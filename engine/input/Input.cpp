#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Player.h"

namespace engine {
namespace {

enum class Lifted { No, Released, Cancelled };

struct Finger {
  int id = 0;
  // Where the device last put it, and where the frame last showed it.
  Vector2 position;
  Vector2 shown;
  bool began = false;
  Lifted lifted = Lifted::No;
};

struct TouchState {
  std::vector<Finger> fingers;
  std::vector<Touch> touches;
};

TouchState& State() {
  static TouchState state;
  return state;
}

const char kHookKey = 0;

constexpr std::array<std::pair<std::string_view, TouchPhase>, 5> kPhaseNames = {{{"Began", TouchPhase::Began},
                                                                                 {"Moved", TouchPhase::Moved},
                                                                                 {"Stationary", TouchPhase::Stationary},
                                                                                 {"Ended", TouchPhase::Ended},
                                                                                 {"Canceled", TouchPhase::Canceled}}};

void TakeTouches() {
  TouchState& state = State();
  std::vector<Touch> touches;
  touches.reserve(state.fingers.size());
  for (auto it = state.fingers.begin(); it != state.fingers.end();) {
    Finger& finger = *it;
    Touch touch;
    touch.fingerId = finger.id;
    touch.position = finger.position;
    if (!finger.began) {
      finger.began = true;
      touch.phase = TouchPhase::Began;
    } else if (finger.lifted != Lifted::No) {
      touch.phase = finger.lifted == Lifted::Released ? TouchPhase::Ended : TouchPhase::Canceled;
      touch.deltaPosition = finger.position - finger.shown;
      touches.push_back(touch);
      it = state.fingers.erase(it);
      continue;
    } else if (finger.position.x != finger.shown.x || finger.position.y != finger.shown.y) {
      touch.phase = TouchPhase::Moved;
      touch.deltaPosition = finger.position - finger.shown;
    } else {
      touch.phase = TouchPhase::Stationary;
    }
    finger.shown = finger.position;
    touches.push_back(touch);
    ++it;
  }
  state.touches = std::move(touches);
}

void Forget() {
  State().fingers.clear();
  State().touches.clear();
}

// The finger that is down under `id`, or null after logging why `call` changed nothing.
Finger* FingerDown(int id, const char* call) {
  if (!Player::Current()) {
    Debug::LogError(std::string("Input.") + call + "(" + std::to_string(id) + "): no Player is running");
    return nullptr;
  }
  for (Finger& finger : State().fingers)
    if (finger.id == id && finger.lifted == Lifted::No) return &finger;
  Debug::LogError(std::string("Input.") + call + "(" + std::to_string(id) + "): that finger is not down");
  return nullptr;
}

void Lift(int id, Lifted how, const char* call) {
  if (Finger* finger = FingerDown(id, call)) finger->lifted = how;
}

}  // namespace

EnumNameTable<TouchPhase> TouchPhaseNames() { return kPhaseNames; }

int Input::touchCount() { return static_cast<int>(State().touches.size()); }

Touch Input::GetTouch(int index) {
  const auto& touches = State().touches;
  if (index < 0 || static_cast<size_t>(index) >= touches.size())
    throw std::out_of_range("Input.GetTouch(" + std::to_string(index) + "): there are " +
                            std::to_string(touches.size()) + " touches");
  return touches[static_cast<size_t>(index)];
}

std::vector<Touch> Input::touches() { return State().touches; }

void Input::PressFinger(int fingerId, Vector2 position) {
  if (!Player::Current()) {
    Debug::LogError("Input.PressFinger(" + std::to_string(fingerId) + "): no Player is running");
    return;
  }
  auto& fingers = State().fingers;
  // A finger lifted but not yet shown ended is still on its way up: its id is not free before the frame.
  if (std::any_of(fingers.begin(), fingers.end(), [fingerId](const Finger& finger) { return finger.id == fingerId; })) {
    Debug::LogError("Input.PressFinger(" + std::to_string(fingerId) + "): that finger is down already");
    return;
  }
  Player::AddFrameStartHook(&kHookKey, &TakeTouches);
  Player::AddShutdownHook(&kHookKey, &Forget);
  Finger finger;
  finger.id = fingerId;
  finger.position = position;
  finger.shown = position;
  fingers.push_back(finger);
}

void Input::MoveFinger(int fingerId, Vector2 position) {
  if (Finger* finger = FingerDown(fingerId, "MoveFinger")) finger->position = position;
}

void Input::ReleaseFinger(int fingerId) { Lift(fingerId, Lifted::Released, "ReleaseFinger"); }

void Input::CancelFinger(int fingerId) { Lift(fingerId, Lifted::Cancelled, "CancelFinger"); }

}  // namespace engine
