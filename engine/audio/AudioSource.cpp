/*
 * Keeps a list of live audio sources and moves their playback clocks forward once a frame. The
 * constructor installs the frame hook and joins the list; Tick then has AdvanceAll step the
 * sources that are playing. Play, Pause, UnPause and Stop just change flags and the place in the
 * clip, which Advance reads on the next frame.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

constexpr int kHookKey = 0;

// A clip's end is reached when the place is this close to it: a frame step summed in doubles drifts
// by far less, and a device's mixer ends a clip on a sample, not on a float.
constexpr double kEndSlack = 1e-7;

std::vector<AudioSource*>& Sources() {
  static std::vector<AudioSource*> sources;
  return sources;
}

void Tick() { AudioSource::AdvanceAll(Time::unscaledDeltaTime()); }

}  // namespace

AudioSource::AudioSource() {
  Player::AddFrameStartHook(&kHookKey, &Tick);
  m_slot = Sources().size();
  Sources().push_back(this);
}

AudioSource::~AudioSource() {
  auto& sources = Sources();
  // Constant-time removal: destroying A in [A, B, C] leaves [C, B], and C's m_slot becomes 0.
  if (m_slot < sources.size() && sources[m_slot] == this) {
    sources[m_slot] = sources.back();
    sources[m_slot]->m_slot = m_slot;
    sources.pop_back();
  }
}

const std::vector<AudioSource*>& AudioSource::All() { return Sources(); }

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip != m_clip) Stop();
  m_clip = std::move(clip);
}

// NaN is tested first because clamp's comparisons would let it through.
void AudioSource::SetVolume(float volume) { m_volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::SetMinDistance(float distance) {
  m_minDistance = std::isnan(distance) ? 0.0f : std::max(distance, 0.0f);
}

void AudioSource::SetMaxDistance(float distance) {
  m_maxDistance = std::isnan(distance) ? 0.0f : std::max(distance, 0.0f);
}

bool AudioSource::HasPlayableClip() const {
  return m_clip && m_clip->IsAlive() && m_clip->loadState() == AudioDataLoadState::Loaded;
}

void AudioSource::Play() {
  if (!isActiveAndEnabled() || !HasPlayableClip()) {
    const std::string why = !isActiveAndEnabled() ? "it is not enabled and active"
                            : !m_clip             ? "it has no clip"
                                                  : "its clip " + m_clip->name() + " is not fully loaded";
    Debug::LogWarning("AudioSource.Play on " + name() + ": " + why + ", so nothing plays");
    return;
  }
  // Playing again while already playing restarts the clip.
  m_time = 0.0;
  m_playing = true;
  m_paused = false;
}

void AudioSource::Pause() {
  if (!m_playing) return;
  m_playing = false;
  m_paused = true;
}

void AudioSource::UnPause() {
  // A refused UnPause leaves m_paused set, so a later call can still resume from the kept place.
  if (!m_paused || !isActiveAndEnabled() || !HasPlayableClip()) return;
  m_playing = true;
  m_paused = false;
}

void AudioSource::Stop() {
  m_playing = false;
  m_paused = false;
  m_time = 0.0;
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Advance(double seconds) {
  // A clip destroyed or unloaded while playing stops the source here.
  if (!HasPlayableClip()) {
    Stop();
    return;
  }
  const double length = m_clip->length();
  m_time += seconds;
  if (m_time + kEndSlack < length) return;
  // Wrapping keeps the overshoot: 2.5 s in a 2 s clip becomes 0.5 s. A zero-length clip stops even
  // when looping.
  if (m_loop && length > 0.0)
    m_time = std::fmod(m_time, length);
  else
    Stop();
}

void AudioSource::AdvanceAll(float seconds) {
  // No callback runs from here, so the list cannot change under the walk.
  for (AudioSource* source : Sources())
    if (source->m_playing && source->isActiveAndEnabled()) source->Advance(seconds);
}

}  // namespace engine
