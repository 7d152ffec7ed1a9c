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
// the Player ends. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/math/Vector.h"

namespace engine {

enum class TouchPhase : std::int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };
EnumNameTable<TouchPhase> TouchPhaseNames();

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
};

}  // namespace engine
