// The top of the engine's libraries: the one place that knows every engine folder with component
// types content can name, so that content (the registry, the asset model, templates) stays below
// render, widgets, physics, audio and the mesh combiner, which build on it. The client and the tests call these at start-up.
// Main thread only.
#pragma once

#include <memory>

#include "engine/content/AssetResolver.h"
#include "engine/content/BuiltinContent.h"

namespace engine {

class Player;

// Registers every engine component type that content can name (idempotent): render, widgets, physics
// audio and the mesh combiner. The Transform is not among them: each object's "transform" block authors it.
void RegisterEngineComponents();

// Registers the engine's components and adds the built-in scenes of the player's data folder to its
// scene sources; once per Player. `player` must be the current Player (std::logic_error otherwise).
// Returns the source, which SceneManager::RemoveSceneSource takes to remove it again.
std::shared_ptr<BuiltinSceneSource> InstallBuiltinContent(Player& player,
                                                          std::shared_ptr<AssetResolver> resolver = nullptr);

}  // namespace engine
