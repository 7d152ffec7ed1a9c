/*
 * Turns millisecond settings into engine invokes that play a named sound effect once or
 * repeatedly, and starts music by number. Start does the scheduling and PlaySFX is what the
 * invokes call.
 */
#include "framework/presentation/SceneObjectSFXPlayer.h"

#include <string>

#include "engine/core/GameObject.h"
#include "framework/core/DebugHelper.h"
#include "framework/presentation/AudioPlayHelper.h"

namespace {

constexpr char kRepeat[] = "PlaySFX";

}  // namespace

void SceneObjectSFXPlayer::Start() {
  if (m_startTime == 0) m_startTime = 100;
  // Milliseconds become seconds: the default of 100 gives 0.1.
  const float first = static_cast<float>(m_startTime) * 0.001f;
  if (m_loopTime <= 0) {
    // The engine repeats only on a positive period.
    GameCommon::DebugTools::DebugHelper::LogWarning(GameCommon::DebugTools::DebugTypeEnum::RunningLog,
                                                    "SceneObjectSFXPlayer on " + gameObject()->name() +
                                                        ": m_loopTime " + std::to_string(m_loopTime) +
                                                        " is not positive, so " + m_audioName + " plays once");
    Invoke(kRepeat, first, [this] { PlaySFX(); });
    return;
  }
  InvokeRepeating(kRepeat, first, static_cast<float>(m_loopTime) * 0.001f, [this] { PlaySFX(); });
}

void SceneObjectSFXPlayer::PlaySFX() {
  if (!m_audioName.empty()) AudioPlayHelper::PlaySFX(m_audioName);
}

// The scheduled lambdas hold a raw `this`, so none may stay pending once the component is gone.
void SceneObjectSFXPlayer::OnDestroy() { CancelInvoke(); }

void AudioMusicPlayer::Start() {
  if (m_index != 0) AudioPlayHelper::PlayMusic(static_cast<int>(m_index));
}
