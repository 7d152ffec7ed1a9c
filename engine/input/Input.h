// Touch input: the fingers on the screen as the frame sees them. Positions are in pixels from the
// screen's bottom-left corner. The device side (a test, or a desktop driver) presses, moves and lifts
// fingers at any time; the frame takes them in once, at its start (Player.h, step 1), so every callback
// of one frame reads the same touches:
//   a finger pressed since the last frame   Began (its press position, no movement)
//   a finger lifted since the last frame    Ended (where it was lifted), gone from the next frame
//   a cancelled finger                      Canceled, likewise
//   a finger whose position changed         Moved, with the change since the last frame
//   otherwise                               Stationary
// A finger pressed and lifted between two frames still shows Began, then Ended a frame later, so no
// tap is lost. Touches are listed in the order their fingers went down. Everything is forgotten when
// the Player ends.
//
// Keys: the device side posts key presses at any time; a key pressed since the last frame reads as
// down (GetKeyDown) for the whole of the next frame and no longer, however often it was pressed in
// between. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/math/Vector.h"

namespace engine {

enum class TouchPhase : std::int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };
EnumNameTable<TouchPhase> TouchPhaseNames();

// The keys by the engine's usual numbers: letters and digits by their characters, function keys from 282.
enum class KeyCode : std::int32_t {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Alpha0 = 48,
  Alpha1 = 49,
  Alpha2 = 50,
  Alpha3 = 51,
  Alpha4 = 52,
  Alpha5 = 53,
  Alpha6 = 54,
  Alpha7 = 55,
  Alpha8 = 56,
  Alpha9 = 57,
  A = 97,
  D = 100,
  S = 115,
  W = 119,
  F1 = 282,
  F2 = 283,
  F3 = 284,
  F4 = 285,
  F5 = 286,
  F6 = 287,
  F7 = 288,
  F8 = 289,
  F9 = 290,
  F10 = 291,
  F11 = 292,
  F12 = 293,
};
EnumNameTable<KeyCode> KeyCodeNames();

struct Touch {
  int fingerId = 0;
  Vector2 position;
  // Since the last frame; zero when the touch began this frame.
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  static int touchCount();
  // Throws std::out_of_range for an index outside 0..touchCount() - 1.
  static Touch GetTouch(int index);
  static std::vector<Touch> touches();

  // The device side. Each is an error (logged, nothing changes) without a running Player, for a finger
  // already down (PressFinger) or not down (the others).
  static void PressFinger(int fingerId, Vector2 position);
  static void MoveFinger(int fingerId, Vector2 position);
  static void ReleaseFinger(int fingerId);
  static void CancelFinger(int fingerId);

  // True in the one frame after `key` was pressed.
  static bool GetKeyDown(KeyCode key);
  // The device side: a press (down and up) of `key`. An error (logged, nothing changes) without a
  // running Player.
  static void PressKey(KeyCode key);
};

}  // namespace engine
