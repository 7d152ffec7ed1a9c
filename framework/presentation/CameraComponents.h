// Lets the content name the camera behaviours (the follow camera, the camera shows, pinch zoom, the
// shakes and trackers) and author their fields, and lists them among the game's own types; the statics
// they share start afresh with every Player. Idempotent; called once at start-up, before any template
// is read.
#pragma once

void RegisterCameraComponents();
