// Template components that hold back their object's visibility: `Delay` keeps its object hidden for
// `delayTime` seconds of game time after it is enabled, `DelayHide` shows it for that long and then
// hides it. Each keeps a registry of its live components so that the scripts can cancel (and, for
// `Delay`, restart) every pending delay at once. The pending delay is the behaviour's delayed call
// "DelayFunc", which fires even while the object is inactive. Main thread only.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

class Delay : public engine::Behaviour {
  ENGINE_COMPONENT(Delay)

 public:
  Delay();
  ~Delay() override;

  // Every live Delay, in creation order.
  static const std::vector<Delay*>& GetDelayList();

  static void CancelAllDelay();
  static void RestartAllDelay(bool forceRestart);

  // Shows the object now if a delay is pending; nothing otherwise.
  void CancelDelay();
  // With a delay pending (or when forced): a hidden object starts a full new delay, a visible one stays
  // as it is.
  void RestartDelay(bool forceRestart);
  // With a delay pending: the object stays hidden for `time` seconds from now instead.
  void ResetTime(float time);
  void DelayFunc();

  // Authored in the templates.
  float delayTime = 1.0f;

  // For the scripts to read; only the component itself may change them, or an enable would start a
  // delay it should not (or miss one it should).
  bool isEnable() const { return m_isEnable; }
  bool canceled() const { return m_canceled; }

 protected:
  void OnEnable() override;

 private:
  void Schedule(float seconds);

  // Set while this component shows its own object, so that the enable that follows starts nothing.
  bool m_isEnable = false;
  // Set by a cancel for the same reason; the enable it causes clears it.
  bool m_canceled = false;
};

class DelayHide : public engine::Behaviour {
  ENGINE_COMPONENT(DelayHide)

 public:
  DelayHide();
  ~DelayHide() override;

  static const std::vector<DelayHide*>& GetDelayList();

  static void CancelAllDelay();

  // Keeps the object visible if a hide is pending; nothing otherwise.
  void CancelDelay();
  void DelayFunc();

  // Authored in the templates.
  float delayTime = 1.0f;

  bool isEnable() const { return m_isEnable; }
  bool canceled() const { return m_canceled; }

 protected:
  void OnEnable() override;

 private:
  bool m_isEnable = false;
  bool m_canceled = false;
};

// Makes `Delay` and `DelayHide` known to the content loader, with their authored field `delayTime`.
// Called once at start-up; a repeat does nothing.
void RegisterDelayComponents();
