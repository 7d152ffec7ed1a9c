// Registers the audio players and the scenes' audio behaviours with the content registry, as the
// game's own types.
#pragma once

void RegisterAudioPlayComponents();
