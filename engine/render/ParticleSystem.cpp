/*
 * Tracks whether a particle effect is running or still visible by a clock alone, without
 * simulating particles. Play, Pause and Stop change the state of one system or of those below its
 * object as well, and Update moves the clock. After a Stop, m_afterglow counts down the time the
 * last particles have left, and IsAlive reads it.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

namespace {

template <class Action>
void ForEach(ParticleSystem& self, bool withChildren, Action action) {
  if (!withChildren) {
    action(self);
    return;
  }
  // The list is taken first: an action never adds or removes systems, but it may change activity.
  for (ParticleSystem* system : self.gameObject()->GetComponentsInChildren<ParticleSystem>(true)) action(*system);
}

}  // namespace

void ParticleSystem::Play(bool withChildren) {
  ForEach(*this, withChildren, [](ParticleSystem& system) { system.PlaySelf(); });
}

void ParticleSystem::Pause(bool withChildren) {
  ForEach(*this, withChildren, [](ParticleSystem& system) { system.PauseSelf(); });
}

void ParticleSystem::Stop(bool withChildren) {
  ForEach(*this, withChildren, [](ParticleSystem& system) { system.StopSelf(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  if (!withChildren) return IsAliveSelf();
  for (const ParticleSystem* system : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
    if (system->IsAliveSelf()) return true;
  return false;
}

// The longest a run can take by the y values: delay 1, duration 5 and lifetime 2 give 8.
float ParticleSystem::RunLength() const { return startDelay.y + duration + startLifetime.y; }

void ParticleSystem::Awake() {
  if (playOnAwake) PlaySelf();
}

void ParticleSystem::Update() {
  const float step = Time::deltaTime() * playbackSpeed;
  if (m_state == State::Stopped) {
    m_afterglow = std::max(0.0f, m_afterglow - step);
    return;
  }
  if (m_state != State::Playing) return;
  m_time += step;
  // A run that has ended stops by itself, as nothing is left to emit or to live.
  if (!looping && m_time >= RunLength()) {
    m_state = State::Stopped;
    m_time = 0.0f;
    m_afterglow = 0.0f;
  }
}

void ParticleSystem::PlaySelf() {
  // Only a stopped system starts over; a paused one goes on from where it was.
  if (m_state == State::Stopped) m_time = 0.0f;
  m_state = State::Playing;
}

void ParticleSystem::PauseSelf() {
  if (m_state == State::Playing) m_state = State::Paused;
}

void ParticleSystem::StopSelf() {
  if (m_state == State::Stopped) return;
  // Must come before m_time is cleared. Without delay, with duration 5 and lifetime 2, a stop at 3
  // leaves 2 seconds and a stop at 6 leaves 1. The max keeps a longer remainder from an earlier
  // stop.
  m_afterglow = std::max(m_afterglow, LastParticleDeath() - m_time);
  m_state = State::Stopped;
  m_time = 0.0f;
}

bool ParticleSystem::IsAliveSelf() const {
  if (m_state == State::Stopped) return m_afterglow > 0.0f;
  return looping || m_time < RunLength();
}

float ParticleSystem::LastParticleDeath() const {
  const float emissionStart = startDelay.y;
  // Returning the present time makes the remainder in StopSelf 0.
  if (m_time <= emissionStart) return m_time;  // nothing emitted yet
  // A looping system emits right up to now; another one no longer than its duration.
  const float emissionEnd = looping ? m_time : std::min(m_time, emissionStart + duration);
  return emissionEnd + startLifetime.y;
}

}  // namespace engine
