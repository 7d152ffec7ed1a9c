// [AudioManager] [AudioPlayer] [SFXPlayer] [SoundClipCreater] [SceneObjectSFXPlayer] music and sound
// effects by resource name: the scripts' call sequences and what they leave, when clips come and go,
// the players whose clip cannot come, the repeating scene player, the listener, and the numeric forms
// that do nothing.
#include "framework/presentation/AudioManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/AudioMix.h"
#include "engine/content/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "framework/presentation/SceneObjectSFXPlayer.h"
#include "framework/resources/ResourceSystem.h"
#include "support/ExportsFixture.h"
#include "support/PackedContent.h"

namespace {

using GameCommon::AudioPlay::AudioManager;
using GameCommon::AudioPlay::SFXPlayer;

// Clips at 100 Hz: "click" 0.39 s, "long" and "theme" 1 s, "other" 0.5 s.
class AudioManagerTest : public test::ExportsFixture<> {
 protected:
  // The base fixture is set up first, then the files are written, and Init comes last, so the path
  // list and the clips are on disk before the resource system starts.
  void SetUp() override {
    ExportsFixture::SetUp();
    dataFolder().Write("Resources/Sounds/Click.wav", Wav(39));
    dataFolder().Write("Resources/Sounds/Long.wav", Wav(100));
    dataFolder().Write("Resources/Sounds/Theme.wav", Wav(100));
    dataFolder().Write("Resources/Sounds/Other.wav", Wav(50));
    // A text file that the path list offers under the head "note" like a clip. It gives the
    // failure test something that exists but cannot be played.
    dataFolder().Write("Resources/Sounds/Note.txt", "not a clip");
    // Heads are lower case and paths carry no extension. "gone" points at a file that is not
    // written here, and "stream" is the one entry of type 2. The head "nosuch" must stay out of
    // this list, because tests use it as the unknown one.
    dataFolder().Write("Resources/ResourcePathList.xml",
                       "<root><e head=\"click\" value=\"Sounds/Click\" type=\"1\"/>"
                       "<e head=\"long\" value=\"Sounds/Long\" type=\"1\"/>"
                       "<e head=\"theme\" value=\"Sounds/Theme\" type=\"1\"/>"
                       "<e head=\"other\" value=\"Sounds/Other\" type=\"1\"/>"
                       "<e head=\"note\" value=\"Sounds/Note\" type=\"1\"/>"
                       "<e head=\"gone\" value=\"Sounds/Gone\" type=\"1\"/>"
                       "<e head=\"stream\" value=\"sounds/none.bundle\" type=\"2\"/></root>");
    // A fatal failure in SetUp keeps the test body from running, so no test works with a resource
    // system that did not start.
    ASSERT_TRUE(GameCommon::ResLoader::ResourceSystem::Init(nullptr));
  }

  // At 100 frames a second the count reads as hundredths of a second: 39 gives 0.39 s. The bytes
  // are copied by range, because a wave file holds zero bytes that would end a C string.
  static std::string Wav(int frames) {
    const auto bytes = test::WavBytes(1, 100, frames);
    return std::string(bytes.begin(), bytes.end());
  }

  static AudioManager& Manager() { return *AudioManager::Instance(); }

  // "music <name>:<clip>:<volume>:<loop>:<playing> | sfx <clip>:<volume>, ... | name <m_playMusicName>";
  // "-" for no clip.
  static std::string State() {
    // Reads the engine's audio source and not the manager's own fields, so the text shows what is
    // really set to sound. "%g" drops trailing zeros, which is why the expected states say 1, 0.5
    // and 0.25.
    const auto describe = [](const GameCommon::AudioPlay::MusicUnitBase& player) {
      const engine::AudioSource* source = player.GetSource();
      const auto& clip = source->clip();
      char volume[16];
      std::snprintf(volume, sizeof volume, "%g", source->volume());
      return (clip ? clip->name() : std::string("-")) + ":" + volume + ":" + (source->loop() ? "loop" : "once") + ":" +
             (source->isPlaying() ? "on" : "off");
    };
    std::string text = "music";
    for (const auto& [name, player] : Manager().m_data) text += " " + name + ":" + describe(*player.Get());
    text += " | sfx";
    // The effects are printed in the manager's own order, and the expected states depend on it.
    for (const SFXPlayer* player : Manager().SfxPlayers()) text += " " + describe(*player);
    return text + " | name " + Manager().m_playMusicName;
  }

  // Here player() is the engine's player that runs frames, not an audio player. Three frames make
  // 0.06 s.
  void Frames(int count) { player().RunFrames(count, 0.02f); }

  // Objects under the manager's own: the players not attached elsewhere.
  static int PlayersUnderManager() { return Manager().transform()->childCount(); }
};

// Each case starts from a restarted player, runs its Lua chunks, then compares the State() text
// and, if given, a Lua condition for what that text cannot show, such as the identity or the
// parent of a player.
TEST_F(AudioManagerTest, ScriptCallSequencesLeaveTheirPlayers) {
  struct Case {
    std::string name;
    // Chunks, with three frames after each.
    std::vector<std::string> steps;
    std::string state;
    // A Lua expression that must be true at the end, when not empty.
    std::string check;
  };
  // In an expected state, "theme:Theme:0.5:loop:on" is the head theme with the clip Theme at
  // volume 0.5, looping and playing. ":-:1:once:off" is a player under the empty head that has no
  // clip. The last field is the remembered music name, which stays after the music itself has
  // stopped.
  const Case cases[] = {
      {"one name twice keeps the first player",
       {"M:PlayMusic('theme') first = M.m_data['theme']", "M:PlayMusic('theme', GameObject.Create('Elsewhere'))"},
       "music theme:Theme:1:loop:on | sfx | name theme",
       "M.m_data['theme'] == first and first.transform.parent.name == 'AudioManager'"},
      {"another name destroys the first player before making the new one",
       {"M:PlayMusic('theme') first = M.m_data['theme']", "M:PlayMusic('other') firstGone = first:IsNull()"},
       "music other:Other:1:loop:on | sfx | name other",
       "firstGone"},
      {"with music off only the name is kept; switching on starts it",
       {"M:SetIsPlayerMusic(false) M:PlayMusic('theme') silent = next(M.m_data) == nil", "M:SetIsPlayerMusic(true)"},
       "music theme:Theme:1:loop:on | sfx | name theme",
       "silent"},
      {"switching on before any music starts a silent player for the empty name",
       {"M:SetIsPlayerMusic(true)"},
       "music :-:1:once:off | sfx | name ",
       ""},
      {"switching off destroys the player and keeps the name",
       {"M:PlayMusic('theme')", "M:SetIsPlayerMusic(false)"},
       "music | sfx | name theme",
       "not M.m_isPlayMusic"},
      {"a volume set while music is off is used by the next music",
       {"M:SetIsPlayerMusic(false) M:PlayMusic('theme') M:SetMusicVolume(0.5)", "M:SetIsPlayerMusic(true)"},
       "music theme:Theme:0.5:loop:on | sfx | name theme",
       ""},
      {"the volume reaches the current music",
       {"M:PlayMusic('theme')", "M:SetMusicVolume(0.25)"},
       "music theme:Theme:0.25:loop:on | sfx | name theme",
       ""},
      {"StopMusic of the current name",
       {"M:PlayMusic('theme')", "M:StopMusic('other')", "M:StopMusic('theme')"},
       "music | sfx | name theme",
       ""},
      {"Pause pauses the current music",
       {"M:PlayMusic('theme')", "M:Pause()"},
       "music theme:Theme:1:loop:off | sfx | name theme",
       ""},
      {"with sound effects off PlaySFX makes no player",
       {"M:SetIsPlayerSFX(false) made = M:PlaySFX('long')"},
       "music | sfx | name ",
       "made == nil"},
      {"switching sound effects off lets the playing ones go on",
       {"M:PlaySFX('long') M:PlaySFX('click')", "M:SetIsPlayerSFX(false)"},
       "music | sfx Long:1:once:on Click:1:once:on | name ",
       ""},
      {"the sound-effect volume reaches new and playing effects",
       {"M:SetSFXVolume(0.5) M:PlaySFX('long')", "M:PlaySFX('long')", "M:SetSFXVolume(0.25) M:PlaySFX('long')"},
       "music | sfx Long:0.25:once:on Long:0.25:once:on Long:0.25:once:on | name ",
       ""},
      {"StopSFX takes one player out, in order",
       {"a = M:PlaySFX('long') b = M:PlaySFX('click') c = M:PlaySFX('other')", "M:StopSFX(b) M:StopSFX(b)"},
       "music | sfx Long:1:once:on Other:1:once:on | name ",
       "b:IsNull()"},
      {"Clear ends music and effects",
       {"M:PlayMusic('theme') M:PlaySFX('long')", "M:Clear()"},
       "music | sfx | name theme",
       ""},
      {"players dying with their object leave no entry; the name plays anew",
       {"holder = GameObject.Create('Holder') M:PlayMusic('theme', holder) M:PlaySFX('long', holder) "
        "attached = M.m_data['theme'].transform.parent == holder.transform",
        "GameObject.DestroyImmediate(holder) empty = next(M.m_data) == nil and #M.m_sfx == 0", "M:PlayMusic('theme')"},
       "music theme:Theme:1:loop:on | sfx | name theme",
       "attached and empty"},
      {"a player made by type has no entry and plays what it loads",
       {"made = M:CreatePlayer(GameCommon.AudioPlay.SFXPlayer) made:LoadAudio('long') "
        "under = made.transform.parent.name == 'AudioManager'"},
       "music | sfx | name ",
       "under and made.m_source.isPlaying and not pcall(M.CreatePlayer, M, GameCommon.UnitBase)"},
      {"the helper forwards; its numeric forms do nothing",
       {"AudioPlayHelper.PlayMusic(7) AudioPlayHelper.PlaySFX(7) AudioPlayHelper.PlayAudio(7, true) "
        "AudioPlayHelper.StopMusic(7)",
        "AudioPlayHelper.PlayMusic('theme') AudioPlayHelper.SetMusicVol(0.5) AudioPlayHelper.SetSFXVol(0.25) "
        "AudioPlayHelper.PlaySFX('long')",
        "AudioPlayHelper.SetIsPlaySFX(false) AudioPlayHelper.PlaySFX('long')"},
       "music theme:Theme:0.5:loop:on | sfx Long:0.25:once:on | name theme",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestartPlayer();
    ASSERT_TRUE(GameCommon::ResLoader::ResourceSystem::Init(nullptr));
    // M shortens the chunks. The four globals are cleared so that a check on one of them reads
    // what its own case has set.
    Run("M = GameCommon.AudioPlay.AudioManager.Instance first, firstGone, silent, made = nil");
    for (const std::string& step : c.steps) {
      // Every step is a chunk of its own, so the cases keep values in globals; a Lua local would
      // be gone by the next step and by the check.
      Run(step);
      // The frames give a requested clip time to arrive, without which no player would read "on".
      // The longest case has three steps, 0.18 s in all, so even the 0.39 s click is still playing
      // when the state is read.
      Frames(3);
    }
    EXPECT_EQ(State(), c.state);
    if (!c.check.empty()) {
      // The condition is turned into text and must be exactly "true". A global that was never set
      // gives "nil" and fails.
      EXPECT_EQ(Run("return tostring(" + c.check + ")"), "true");
    }
  }
}

TEST_F(AudioManagerTest, TheExportsKeepTheirNamespacesAndTheNumberedMusicPlaysNothing) {
  // The scripts' own singleton is the global AudioManager; the exports must not take its name.
  EXPECT_EQ(Run("return tostring(AudioManager == nil and GameCommon.AudioPlay.AudioManager ~= nil and "
                "GameCommon.AudioPlay.SFXPlayer ~= nil and SFXPlayer == nil)"),
            "true");
  // The index is set before any frame runs, so the component has it from its first frame on. The
  // manager must still show no music, no effect and no name afterwards.
  auto* numbered = engine::GameObject::Create("Jukebox")->AddComponent<AudioMusicPlayer>();
  numbered->m_index = 3;
  Frames(3);
  EXPECT_EQ(State(), "music | sfx | name ");
}

// The camera with its listener is built before the manager is first asked for, and no frame runs
// in this test, so each change must be visible as soon as the call returns.
TEST_F(AudioManagerTest, TheManagerTakesTheListenerFromTheMainCamera) {
  engine::GameObject* eye = engine::GameObject::Create("Eye");
  eye->SetTag("MainCamera");
  eye->AddComponent<engine::Camera>();
  eye->AddComponent<engine::AudioListener>();
  AudioManager& manager = Manager();
  EXPECT_EQ(manager.gameObject()->name(), "AudioManager");
  EXPECT_EQ(eye->GetComponent<engine::AudioListener>(), nullptr);
  // The camera's listener is gone and the manager's own is the current one, so there is still
  // exactly one place to hear from.
  EXPECT_EQ(engine::AudioListener::Current(), manager.m_listener.Get());
  // A listener that turns up later is not taken by itself in this test; ClearListener removes it
  // and must leave the manager's own alone.
  eye->AddComponent<engine::AudioListener>();
  manager.ClearListener();
  EXPECT_EQ(eye->GetComponent<engine::AudioListener>(), nullptr);
  EXPECT_NE(manager.m_listener.Get(), nullptr);
}

// Compares a player under the manager with one attached to an object, through the gains of the
// mix.
TEST_F(AudioManagerTest, PlayersFollowTheListenerUnlessAttachedElsewhere) {
  engine::GameObject* holder = engine::GameObject::Create("Holder");
  holder->transform()->SetPosition({0.0f, 0.0f, 4.0f});
  SFXPlayer* near = Manager().PlaySFX("long");
  SFXPlayer* attached = Manager().PlaySFX("long", holder);
  // The far limit comes first: silent from 9 on, full volume up to 2.
  attached->SetDis(9.0f, 2.0f);
  attached->RollMode();
  // The sources enter the mix only once their clips have arrived and play.
  Frames(3);
  // No frame runs between this call and the reading of the mix, so the listener and the near
  // player must both have moved within the call.
  Manager().SetListenerPos({0.0f, 0.0f, -1.0f});
  // The near player's gain is stored negated. After sorting it is first whatever the order of the
  // mix, and the two gains cannot be confused.
  std::vector<float> gains;
  for (const engine::AudioMixEntry& entry : engine::CurrentAudioMix())
    gains.push_back(entry.source == near->GetSource() ? -entry.gain : entry.gain);
  std::sort(gains.begin(), gains.end());
  // The near one is heard at full volume where the listener is; the attached one 5 away on a linear
  // rolloff from 2 to 9.
  ASSERT_EQ(gains.size(), 2u);
  EXPECT_FLOAT_EQ(gains[0], -1.0f);
  // The holder is at z = 4 and the listener at z = -1, so they are 5 apart and the gain is (9 - 5)
  // / (9 - 2) = 4/7.
  EXPECT_NEAR(gains[1], 4.0f / 7.0f, 1e-6f);
  EXPECT_EQ(near->transform()->position(), engine::Vector3(0.0f, 0.0f, -1.0f));
}

TEST_F(AudioManagerTest, ASoundEffectGoesInTheFirstFrameAtOrAfterItsClipsLength) {
  SFXPlayer* click = Manager().PlaySFX("click");
  // The clip comes in a fixed step, one after the request at the earliest; then 0.39 s of play takes
  // 20 frames of 0.02 s.
  int arrived = 0;
  // Looks for the frame in which play starts instead of assuming it, so the count below begins at
  // the real start. If arrived stays 0, the clip did not come within five frames.
  for (int frame = 1; frame <= 5 && !arrived; ++frame) {
    Frames(1);
    if (click->GetSource()->isPlaying()) arrived = frame;
  }
  ASSERT_GT(arrived, 0);
  // The reference turns false when the player is destroyed, while the plain pointer would dangle.
  const engine::Ref<SFXPlayer> watched(click);
  // 19 frames make 0.38 s, just short of the clip's 0.39 s; the next one reaches 0.40 s and ends
  // it.
  Frames(19);
  EXPECT_TRUE(watched);
  EXPECT_EQ(Manager().SfxCount(), 1u);
  Frames(1);
  EXPECT_FALSE(watched);
  EXPECT_EQ(Manager().SfxCount(), 0u);
  // The game object must go too, not only the component and its entry in the manager.
  EXPECT_EQ(PlayersUnderManager(), 0);
}

// "other" lasts 0.5 s and the 60 frames make 1.2 s, so a clip played once would have ended long
// before the check.
TEST_F(AudioManagerTest, MusicLoopsAndOutlivesItsClip) {
  Manager().PlayMusic("other");
  Frames(3);
  Frames(60);
  const auto* music = Manager().MusicPlayer("other");
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->GetSource()->isPlaying());
  EXPECT_TRUE(music->GetSource()->loop());
}

TEST_F(AudioManagerTest, ClipsComeOneFixedStepAfterTheRequestAndNoneAtTimeScaleZero) {
  engine::Time::SetTimeScale(0.0f);
  SFXPlayer* click = Manager().PlaySFX("click");
  Manager().PlayMusic("theme");
  // Ten frames let the loads finish while game time stands still, so a missing clip can only be
  // due to the missing fixed step.
  Frames(10);
  EXPECT_EQ(click->GetSource()->clip(), nullptr);
  EXPECT_EQ(Manager().MusicPlayer("theme")->GetSource()->clip(), nullptr);
  // The loads are done by now; what is left waits for a fixed step, which a frame of 0.015 s does not
  // reach and a second one does.
  engine::Time::SetTimeScale(1.0f);
  // One frame brings game time to 0.015 s and the next to 0.03 s; the fixed step falls between the
  // two.
  player().RunFrame(0.015f);
  EXPECT_EQ(click->GetSource()->clip(), nullptr);
  player().RunFrame(0.015f);
  EXPECT_NE(click->GetSource()->clip(), nullptr);
  EXPECT_NE(Manager().MusicPlayer("theme")->GetSource()->clip(), nullptr);
  // Once there, the clip plays on unscaled time.
  engine::Time::SetTimeScale(0.0f);
  const engine::Ref<SFXPlayer> watched(click);
  // 25 frames make 0.5 s of real time, more than the 0.39 s of the clip, although game time is
  // stopped again.
  Frames(25);
  EXPECT_FALSE(watched);
}

TEST_F(AudioManagerTest, AClipNotFullyLoadedNeverPlaysAndItsPlayerGoes) {
  // Loaded here first so that its state can be changed before the manager asks for it. The
  // comparison of the music player's clip further down shows that both got the same object.
  const auto clip = engine::Resources::Load<engine::AudioClip>("Sounds/Click");
  ASSERT_NE(clip, nullptr);
  // Nothing in the test moves the state on, so the clip stays unfinished throughout.
  clip->SetLoadState(engine::AudioDataLoadState::Loading);
  const engine::Ref<SFXPlayer> sfx(Manager().PlaySFX("click"));
  Manager().PlayMusic("click");
  // Ends as soon as the effect is gone, and looks at its source only while it is still there.
  for (int frame = 0; frame < 5 && sfx; ++frame) {
    Frames(1);
    if (sfx) {
      EXPECT_FALSE(sfx->GetSource()->isPlaying());
    }
  }
  EXPECT_FALSE(sfx);
  // The music player keeps it, silent.
  const auto* music = Manager().MusicPlayer("click");
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->GetSource()->clip(), clip);
  EXPECT_FALSE(music->GetSource()->isPlaying());
}

TEST_F(AudioManagerTest, ASoundEffectWhoseClipCannotComeGoesTheFrameAfterThatIsKnown) {
  struct Case {
    std::string head;
    // Frames until the failure is known: 0 when the request knows at once.
    int knownWithin;
  };
  const Case cases[] = {
      {"nosuch", 0},   // not in the path table
      {"gone", 5},     // a load error
      {"note", 5},     // not a clip
      {"stream", 50},  // the URL road gives no clip
  };
  // Each failing head is asked for as an effect and as music, because the two differ: the effect's
  // player removes itself, the music player stays without a sound.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.head);
    RestartPlayer();
    ASSERT_TRUE(GameCommon::ResLoader::ResourceSystem::Init(nullptr));
    const engine::Ref<SFXPlayer> sfx(Manager().PlaySFX(c.head));
    Manager().PlayMusic(c.head);
    // A head missing from the path table fails within the request, so the player knows it before
    // any frame has run and goes in the first one. The other failures show up while frames run,
    // and their number is only an upper bound.
    if (c.knownWithin == 0) {
      EXPECT_TRUE(sfx->IsClipCannotCome());
      Frames(1);
    } else {
      EXPECT_TRUE(RunUntil([&] { return !sfx; }, c.knownWithin));
    }
    EXPECT_FALSE(sfx);
    EXPECT_EQ(Manager().SfxCount(), 0u);
    // Only the silent music player is left.
    EXPECT_EQ(PlayersUnderManager(), 1);
    ASSERT_NE(Manager().MusicPlayer(c.head), nullptr);
    EXPECT_FALSE(Manager().MusicPlayer(c.head)->GetSource()->isPlaying());
  }
}

TEST_F(AudioManagerTest, TheScenePlayerRepeatsOnGameTime) {
  struct Case {
    std::string name;
    std::string audio;
    // Both are in milliseconds.
    int startTime, loopTime;
    float timeScale;
    // Sound effects made after each of the frames 1..12 of 0.02 s (totals).
    std::vector<int> made;
  };
  // In the first case play is due at 0.02 + 0.1 = 0.12 s, the 6th frame, then at 0.18 s and 0.24
  // s, the 9th and 12th. With a start of -50 it is due in the 1st frame, then every 0.1 s in the
  // 6th and 11th. A start of 40 gives 0.06 s, the 3rd frame. An empty list marks the case that is
  // checked by its peak and its errors.
  const Case cases[] = {
      // It starts in the first frame, at 0.02 s.
      {"a start of 0 waits 0.1 s, then every 0.06 s", "click", 0, 60, 1.0f, {0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3}},
      {"a start below 0 is due at once", "click", -50, 100, 1.0f, {1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3}},
      {"a period of 0 plays once", "click", 40, 0, 1.0f, {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {"an empty name never plays", "", 0, 60, 1.0f, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"none at time scale 0", "click", 0, 60, 0.0f, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"a missing head leaks nothing", "nosuch", 20, 20, 1.0f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestartPlayer();
    ASSERT_TRUE(GameCommon::ResLoader::ResourceSystem::Init(nullptr));
    engine::Time::SetTimeScale(c.timeScale);
    int made = 0;
    size_t most = 0;
    auto* scene = engine::GameObject::Create("City")->AddComponent<SceneObjectSFXPlayer>();
    // The fields are filled before the first frame, in which the component starts.
    scene->m_audioName = c.audio;
    scene->m_startTime = c.startTime;
    scene->m_loopTime = c.loopTime;
    std::vector<int> counts;
    for (int frame = 0; frame < 12; ++frame) {
      // Existing() is asked first, so counting does not itself call for the manager before the
      // scene player has.
      const size_t before = AudioManager::Existing() ? Manager().SfxCount() : 0;
      Frames(1);
      const size_t after = AudioManager::Existing() ? Manager().SfxCount() : 0;
      // No click ends within these frames.
      made += static_cast<int>(after) - static_cast<int>(before);
      most = std::max(most, after);
      counts.push_back(made);
    }
    if (c.made.empty()) {
      // Each player made goes in the next frame: one at a time, however long it repeats.
      EXPECT_LE(most, 1u);
      // With a start and a period of 0.02 s there is an attempt in nearly every one of the 12
      // frames, so more than five errors proves that it goes on trying after a failure.
      EXPECT_GT(log().Count(engine::LogType::Error, "nosuch"), 5u);
    } else {
      EXPECT_EQ(counts, c.made);
    }
    // A period of 0 is reported once, under the game object's name, and not again in each frame.
    if (c.loopTime <= 0) {
      EXPECT_EQ(log().Count(engine::LogType::Warning, "City"), 1u);
    }
  }
}

}  // namespace
