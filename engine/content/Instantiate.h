// Making live objects from templates and from other live objects. Main thread only, with a Player.
//
// The whole tree is built asleep (its root inactive), every field and reference is set, and only then
// is the root activated as authored, so no Awake or OnEnable ever sees a field unset. Awake then runs
// as the engine's lifecycle says: for objects active in the hierarchy, parents first.
// Failures are all or nothing: whatever was made is destroyed before any callback ran on it, and a
// ContentError is thrown.
#pragma once

#include "engine/content/ContentError.h"
#include "engine/content/Template.h"

namespace engine {

class GameObject;
class Transform;

// The root is named "<name>(Clone)" and goes under `parent` (none: a root of the active scene). The
// authored root pose is local to the parent, or world when `instantiateInWorldSpace`. Returns the root;
// null only when its own Awake or OnEnable destroyed it.
GameObject* Instantiate(const Template& original, Transform* parent = nullptr, bool instantiateInWorldSpace = false);

// Copies a live object and its children: names, flags, local poses and every registered field of
// every component (fields that are not registered keep their constructor defaults in the copy).
// References to objects and components inside the copied tree point into the copy; references out of
// it, and assets, stay as they are. Without a parent the copy is a root of the active scene at the
// original's world pose; under one it keeps the original's local pose. A component type that is not
// registered cannot be copied: ContentError naming it, and nothing is made.
GameObject* Instantiate(GameObject& original, Transform* parent = nullptr);

}  // namespace engine
