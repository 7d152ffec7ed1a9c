// The platform bridge's component types, for templates and for AddComponent by name (a channel SDK's
// scene object carries its listener).
#pragma once

void RegisterPlatformComponents();
