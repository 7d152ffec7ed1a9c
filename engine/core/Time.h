// The clock of the current Player, read by everyone. Values change only in step 1 of a frame (and
// fixedTime in step 3), so they are the same for every callback of a phase. Without a Player the
// getters answer the starting values and the setters log an error. Main thread only.
#pragma once

namespace engine {

namespace detail {

struct TimeState {
  double time = 0.0;
  double unscaledTime = 0.0;
  double realtimeSinceStartup = 0.0;
  double fixedTime = 0.0;
  // `time` when the last scene finished loading.
  double levelLoadTime = 0.0;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  // Game engines clamp a frame's step so that one long hitch (a debugger stop, a slow load) does not
  // become a burst of fixed steps and a jump in every animation.
  float maximumDeltaTime = 1.0f / 3.0f;
  int frameCount = 0;
  int captureFramerate = 0;
  bool inFixedTimeStep = false;
};

}  // namespace detail

class Time {
 public:
  // Scaled seconds since the start; inside FixedUpdate, the fixed time.
  static float time();
  static double timeAsDouble();
  // Scaled seconds of this frame (real step clamped to maximumDeltaTime, times timeScale); inside
  // FixedUpdate, fixedDeltaTime.
  static float deltaTime();
  // Scaled seconds since the last scene finished loading (Single or Additive), or since the start when
  // none has; inside FixedUpdate, counted on the fixed time, and never below 0.
  static float timeSinceLevelLoad();
  static float unscaledTime();
  static float unscaledDeltaTime();
  // Real seconds since the Player started; moves even while paused or between frames.
  static float realtimeSinceStartup();
  static double realtimeSinceStartupAsDouble();

  static float timeScale();
  // Negative is an error and changes nothing; 0 stops scaled time and fixed steps.
  static void SetTimeScale(float scale);
  static float fixedDeltaTime();
  // Non-positive is an error and changes nothing.
  static void SetFixedDeltaTime(float seconds);
  static float fixedTime();
  static int frameCount();
  // Above 0, every frame steps exactly 1/rate seconds, whatever real time did (capturing video).
  static int captureFramerate();
  static void SetCaptureFramerate(int rate);
  static float maximumDeltaTime();
  // Non-positive is an error and changes nothing.
  static void SetMaximumDeltaTime(float seconds);
  static bool inFixedTimeStep();

 private:
  static const detail::TimeState& State();
  // Null, after logging that `setter` found no Player.
  static detail::TimeState* MutableState(const char* setter);
  static void SetPositive(float detail::TimeState::*field, float seconds, const char* setter);
};

}  // namespace engine
