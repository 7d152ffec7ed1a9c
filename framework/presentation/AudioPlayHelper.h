// The scripts' and scene objects' way to the audio manager. The overloads taking numeric ids have no
// effect: no mapping from ids to sound names exists. Main thread only.
#pragma once

#include <string>

class AudioPlayHelper {
 public:
  static inline std::string g_audioName;

  static void PlayMusic(const std::string& name);
  static void PlaySFX(const std::string& name);
  static void StopMusic(const std::string& name);
  static void ClearMusic();
  static void Clear();
  static void ClearSfx();
  static void SetMusicVol(float vol);
  static void SetSFXVol(float vol);
  static void SetIsPlayMusic(bool b);
  // Writes the switch only, as the manager's field.
  static void SetIsPlaySFX(bool b);

  static void PlayAudio(int audioId, bool restart) {}
  static void PlayMusic(int id) {}
  static void PlaySFX(int id) {}
  static void StopMusic(int id) {}
};
