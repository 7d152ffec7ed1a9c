// The components of the demo's built-in scenes: they show the engine's life cycle on the console.
#pragma once

namespace client {

// Registers the demo's component types with the content loader (idempotent).
void RegisterDemoComponents();

}  // namespace client
