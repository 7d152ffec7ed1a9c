// Engine-internal: the trigger step of the fixed step. After every FixedUpdate pass it tests each pair
// of live colliders of which at least one is a trigger, and compares with the pass before:
//   - a pair that now overlaps and did not: OnTriggerEnter(other) to the behaviours of both objects;
//   - a pair that overlapped and now does not, or in which a collider was disabled or its object
//     deactivated: OnTriggerExit(other) likewise.
// Exits go out before enters, each in the order of the pairs' colliders' creation. A pair whose
// collider was destroyed ends without an exit: there is no collider left to name. Only behaviours that
// are enabled and active hear the events. What the callbacks change (moving, disabling, destroying)
// shows in the next pass. Main thread only.
#pragma once

#include <vector>

namespace engine {
class Collider;
}

namespace engine::detail {

// The collider list the step walks, in creation order.
void AddCollider(Collider& collider);
void RemoveCollider(Collider& collider);
// Every collider that exists, live or not, in creation order.
const std::vector<Collider*>& AllColliders();

// One pass, as the fixed step runs it (exposed for the engine's own use).
void RunTriggerStep();

}  // namespace engine::detail
