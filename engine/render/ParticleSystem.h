// A particle system as a headless state machine: nothing is emitted or drawn, but it keeps the clock and
// the life a real one would have, which is what effect code reads (is it still alive, is it stopped, how
// far has it played).
//
// One run after Play: `startDelay` seconds of waiting, then emission for `duration` seconds (for ever
// when `looping`), and every particle lives `startLifetime` seconds after it was emitted. Min–max
// values are held as (min, max); the life the system reports uses the maximum, the longest a particle
// could live. Stop ends emission at once; the particles already out live out their lifetime. The clock
// steps by the scaled frame time × `playbackSpeed`, only while the object is active in the hierarchy.
// Main thread only.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

class ParticleSystem final : public Behaviour {
  ENGINE_COMPONENT(ParticleSystem)

 public:
  enum class State { Stopped, Playing, Paused };

  ParticleSystem();
  ~ParticleSystem() override;

  // Each call acts on this system and, with `withChildren`, on every system below it (inactive ones
  // included). Play resumes a paused system and restarts a stopped one; a playing one goes on.
  void Play(bool withChildren = true);
  void Pause(bool withChildren = true);
  void Stop(bool withChildren = true);
  // Due to emit or with particles living; with `withChildren`, any system below too.
  bool IsAlive(bool withChildren = true) const;

  bool isPlaying() const { return m_state == State::Playing; }
  bool isPaused() const { return m_state == State::Paused; }
  bool isStopped() const { return m_state == State::Stopped; }
  State state() const { return m_state; }
  // Seconds of the current run (start delay included); 0 while stopped.
  float time() const { return m_time; }

  // The longest the system runs after Play without a Stop: delay + duration + lifetime (maxima).
  float RunLength() const;

  // Authored.
  float duration = 5.0f;
  bool looping = true;
  bool playOnAwake = true;
  Vector2 startLifetime{5.0f, 5.0f};
  Vector2 startDelay{0.0f, 0.0f};
  float playbackSpeed = 1.0f;
  // The colour each particle starts with (one constant).
  Color startColor{1.0f, 1.0f, 1.0f, 1.0f};

 protected:
  void Awake() override;
  void Update() override;

 private:
  void PlaySelf();
  void PauseSelf();
  void StopSelf();
  bool IsAliveSelf() const;
  // The clock reading at which the last particle emitted so far dies.
  float LastParticleDeath() const;

  State m_state = State::Stopped;
  float m_time = 0.0f;
  // After a Stop: seconds the particles already out still live.
  float m_afterglow = 0.0f;
};

}  // namespace engine
