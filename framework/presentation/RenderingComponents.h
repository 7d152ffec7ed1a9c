// Lets the content name the rendering helpers (the planar reflection, the low-resolution scene buffer
// and the small transform animators) and author their fields, and lists them among the game's own
// types; the scene buffer's statics start afresh with every Player. Idempotent; called once at
// start-up, before any template is read.
#pragma once

void RegisterRenderingComponents();
