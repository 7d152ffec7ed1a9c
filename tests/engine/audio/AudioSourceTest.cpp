// [AudioSource] the playback clock: when a clip ends or wraps, what cannot play, pausing; [AudioMix]
// the gains at the listener for both rolloffs.
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMix.h"
#include "engine/content/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "support/PlayerFixture.h"

namespace {

using engine::AudioClip;
using engine::AudioDataLoadState;
using engine::AudioRolloffMode;
using engine::AudioSource;
using engine::GameObject;

// A clip of `samples` frames at 100 Hz: samples / 100 seconds.
std::shared_ptr<AudioClip> Clip(std::int64_t samples) { return std::make_shared<AudioClip>("clip", 1, 100, samples); }

// Drives sources through the fixture's player, because the playback clock moves when a frame runs.
// With clips at 100 Hz one sample lasts 0.01 s, so the usual frame of 0.02 s covers two samples.
class AudioSourceTest : public test::PlayerFixture {
 protected:
  // Gives each source a GameObject of its own, so a test can move or deactivate one without
  // touching the others. The clip may be null, which the "no clip" case uses. Play is left to the
  // caller, since several tests change the clip or the object first.
  AudioSource* NewSource(std::shared_ptr<AudioClip> clip, bool loop = false) {
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->SetClip(std::move(clip));
    source->SetLoop(loop);
    return source;
  }
  // Frames of `dt` run after Play until the source reads as not playing; -1 when it still plays after
  // `limit` frames.
  int FramesUntilSilent(AudioSource& source, float dt, int limit = 100) {
    // The check follows the frame, so the smallest result is 1, and a source that never started
    // would give 1 as well. Callers therefore have to assert isPlaying before they count.
    for (int frame = 1; frame <= limit; ++frame) {
      player().RunFrame(dt);
      if (!source.isPlaying()) return frame;
    }
    return -1;
  }
};

TEST_F(AudioSourceTest, AOneShotEndsInTheFirstFrameAtOrAfterItsLength) {
  struct Case {
    std::int64_t samples;
    float dt;
    float timeScale;
    int framesPlayed;
  };
  // At 0.02 s a frame, 39 samples are still playing after 19 frames (0.38 s) and over after 20
  // (0.40 s). The row with 40 samples is the delicate one: 0.02 has no exact float form, so the
  // summed time may land a hair beside 0.40, and the clip must still end in frame 20 and not in
  // 21.
  const Case cases[] = {
      {39, 0.02f, 1.0f, 20},                      // 0.39 s: ends at 0.40
      {40, 0.02f, 1.0f, 20},                      // 0.40 s: ends exactly at its length, not a frame later
      {41, 0.02f, 1.0f, 21},                      // 0.41 s
      {39, 0.02f, 0.0f, 20},                      // playback runs on unscaled time
      {39, 0.02f, 0.5f, 20}, {5, 0.1f, 1.0f, 1},  // shorter than a frame
      {0, 0.02f, 1.0f, 1},                        // an empty clip plays for no frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("samples " + std::to_string(c.samples) + " dt " + std::to_string(c.dt) + " scale " +
                 std::to_string(c.timeScale));
    // The time scale is global and outlives a row, so each row sets its own; otherwise the 0.5 of
    // one row would carry over into the next.
    engine::Time::SetTimeScale(c.timeScale);
    AudioSource* source = NewSource(Clip(c.samples));
    source->Play();
    // Holds for the empty clip too: Play starts it, and the first frame after that ends it.
    ASSERT_TRUE(source->isPlaying());
    EXPECT_EQ(FramesUntilSilent(*source, c.dt), c.framesPlayed);
    // A finished clip goes back to 0 and does not rest at its length.
    EXPECT_EQ(source->time(), 0.0f);
  }
}

TEST_F(AudioSourceTest, ALoopingClipWraps) {
  AudioSource* source = NewSource(Clip(10), /*loop=*/true);
  source->Play();
  // Seven frames make 0.14 s; less one lap of the 0.10 s clip, that leaves the 0.04 s expected
  // below.
  player().RunFrames(7, 0.02f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.04f, 1e-5f);
}

TEST_F(AudioSourceTest, WhatCannotPlayNeitherStartsNorAdvances) {
  struct Case {
    std::string name;
    bool hasClip;
    AudioDataLoadState state;
    bool active;
  };
  const Case cases[] = {
      {"no clip", false, AudioDataLoadState::Loaded, true},
      {"unloaded clip", true, AudioDataLoadState::Unloaded, true},
      {"loading clip", true, AudioDataLoadState::Loading, true},
      {"failed clip", true, AudioDataLoadState::Failed, true},
      {"inactive object", true, AudioDataLoadState::Loaded, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto clip = c.hasClip ? Clip(100) : nullptr;
    // Set before Play, so the case tests a refused start. A clip fresh from the helper is already
    // playable, as the other tests here rely on, so the Loaded state has to be changed explicitly.
    if (clip) clip->SetLoadState(c.state);
    AudioSource* source = NewSource(clip);
    // Deactivated before Play as well; an object that goes inactive during playback is covered by
    // the next test.
    source->gameObject()->SetActive(c.active);
    source->Play();
    // The frame shows that the refused Play is not remembered and carried out late.
    player().RunFrame(0.02f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
  }
}

TEST_F(AudioSourceTest, PlayingStopsWhenTheSourceCannotGoOn) {
  auto clip = Clip(100);
  AudioSource* deactivated = NewSource(clip);
  // Needs a clip of its own because the load state belongs to the clip: unloading a shared one
  // would take the ground from under the other source too, and the two reasons for stopping could
  // no longer be told apart.
  AudioSource* unloaded = NewSource(Clip(100));
  deactivated->Play();
  unloaded->Play();
  // Lets both sources play for one frame first, so what follows interrupts running playback.
  player().RunFrame(0.02f);
  deactivated->gameObject()->SetActive(false);
  unloaded->clip()->SetLoadState(AudioDataLoadState::Unloaded);
  player().RunFrame(0.02f);
  EXPECT_FALSE(deactivated->isPlaying());
  EXPECT_FALSE(unloaded->isPlaying());
  // Becoming active again does not resume a source that was stopped by deactivation. That sets it
  // apart from Pause, which can be undone with UnPause.
  deactivated->gameObject()->SetActive(true);
  player().RunFrame(0.02f);
  EXPECT_FALSE(deactivated->isPlaying());
}

TEST_F(AudioSourceTest, PauseKeepsThePlaceAndPlayStartsOver) {
  AudioSource* source = NewSource(Clip(100));
  source->Play();
  player().RunFrames(5, 0.02f);
  source->Pause();
  // These five frames must not count: the time stays at the 0.1 s reached before the pause.
  player().RunFrames(5, 0.02f);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.1f, 1e-5f);
  // Goes on from the kept place, so five more frames bring 0.1 s to 0.2 s.
  source->UnPause();
  player().RunFrames(5, 0.02f);
  EXPECT_NEAR(source->time(), 0.2f, 1e-5f);
  // Called on a source that is still playing, Play rewinds at once, with no frame needed in
  // between.
  source->Play();
  EXPECT_EQ(source->time(), 0.0f);
  // The source was playing again at this point, so it is the change of clip that stops it.
  source->SetClip(Clip(100));
  EXPECT_FALSE(source->isPlaying());
}

TEST(AudioRolloffTest, GainsForBothRolloffs) {
  struct Case {
    AudioRolloffMode mode;
    float distance, minDistance, maxDistance, gain;
  };
  // The logarithmic gain is min / d with d held between min and max: at 4 it is 1/4, and at 1000 d
  // becomes 500, giving 0.002. With min and d both 0 that quotient has no value, and the gain is
  // defined as 1. The linear gain is (max - d) / (max - min): at 250.5 it is 249.5 / 499 = 0.5. A
  // maximum at or below the minimum would make that divisor zero or negative, so those rows expect
  // 1.
  const Case cases[] = {
      {AudioRolloffMode::Logarithmic, 0.0f, 1.0f, 500.0f, 1.0f},  // inside the minimum
      {AudioRolloffMode::Logarithmic, 1.0f, 1.0f, 500.0f, 1.0f},
      {AudioRolloffMode::Logarithmic, 4.0f, 1.0f, 500.0f, 0.25f},
      {AudioRolloffMode::Logarithmic, 1000.0f, 1.0f, 500.0f, 0.002f},  // clamped to the maximum
      {AudioRolloffMode::Logarithmic, 0.0f, 0.0f, 500.0f, 1.0f},       // 1 at d = 0
      {AudioRolloffMode::Logarithmic, 10.0f, 5.0f, 2.0f, 1.0f},        // max below min: clamped to min
      {AudioRolloffMode::Linear, 0.0f, 1.0f, 500.0f, 1.0f},
      {AudioRolloffMode::Linear, 250.5f, 1.0f, 500.0f, 0.5f},
      {AudioRolloffMode::Linear, 500.0f, 1.0f, 500.0f, 0.0f},
      {AudioRolloffMode::Linear, 900.0f, 1.0f, 500.0f, 0.0f},
      {AudioRolloffMode::Linear, 3.0f, 4.0f, 4.0f, 1.0f},  // max <= min
      {AudioRolloffMode::Linear, 3.0f, 4.0f, 2.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("d " + std::to_string(c.distance) + " min " + std::to_string(c.minDistance) + " max " +
                 std::to_string(c.maxDistance));
    EXPECT_NEAR(engine::AudioRolloff(c.mode, c.distance, c.minDistance, c.maxDistance), c.gain, 1e-6f);
  }
}

TEST_F(AudioSourceTest, TheMixHoldsThePlayingSourcesWithTheirGainsAtTheListener) {
  AudioSource* near = NewSource(Clip(100));
  AudioSource* far = NewSource(Clip(100));
  AudioSource* idle = NewSource(Clip(100));
  near->Play();
  far->Play();
  // Two sources are playing already, so only the lack of a listener can empty the mix.
  EXPECT_TRUE(engine::CurrentAudioMix().empty()) << "nothing is heard without a listener";

  GameObject* ears = GameObject::Create("Ears");
  ears->AddComponent<engine::AudioListener>();
  // The listener stands away from the origin, so a gain worked out from a source's bare position
  // would come out wrong.
  ears->transform()->SetPosition({0.0f, 0.0f, 10.0f});
  near->SetVolume(0.5f);
  // Distance 2 with a minimum of 1 gives a rolloff of 1/2, and the volume of 0.5 brings the gain
  // to 0.25.
  near->transform()->SetPosition({0.0f, 0.0f, 12.0f});
  far->SetRolloffMode(AudioRolloffMode::Linear);
  far->SetMinDistance(2.0f);
  far->SetMaxDistance(12.0f);
  // Distance 7 on a linear range from 2 to 12 gives (12 - 7) / 10 = 0.5 at full volume.
  far->transform()->SetPosition({0.0f, 0.0f, 17.0f});

  // No frame has run since the sources and the listener were placed, so the mix has to be worked
  // out from their state at the moment of the call.
  const std::vector<engine::AudioMixEntry> mix = engine::CurrentAudioMix();
  ASSERT_EQ(mix.size(), 2u);
  // Looks at each entry by its source, so the test does not depend on the order of the mix.
  for (const auto& entry : mix) {
    EXPECT_NE(entry.source, idle);
    EXPECT_EQ(entry.clip, entry.source->clip());
    EXPECT_EQ(entry.position, entry.source->transform()->position());
    EXPECT_NEAR(entry.gain, entry.source == near ? 0.5f * 0.5f : 0.5f, 1e-6f);
  }
  // A listener on an inactive object counts as no listener, even though both sources still play.
  ears->SetActive(false);
  EXPECT_TRUE(engine::CurrentAudioMix().empty());
}

}  // namespace
