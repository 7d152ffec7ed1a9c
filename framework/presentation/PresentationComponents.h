// Registers the presentation's component types with the content registry, as the game's own types.
#pragma once

void RegisterPresentationComponents();
