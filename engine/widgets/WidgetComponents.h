// Registers the toolkit's component types and their authored fields with the ComponentRegistry, so
// templates and scenes can name them. Idempotent; start-up only (RegisterEngineComponents calls it).
#pragma once

namespace engine {

void RegisterWidgetComponents();

}  // namespace engine
