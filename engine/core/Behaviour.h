// A component with a life: the engine calls its callbacks in the order of the frame (see Player.h) and
// hosts its routines and delayed calls. The engine caches whether a behaviour is enabled and active in
// the hierarchy, so the frame loop never walks parents.
//
// Life of a behaviour:
//   Awake        once, when its object is first active in the hierarchy (inside AddComponent or
//                instantiation when it already is), whether or not the behaviour is enabled
//   OnEnable     after Awake and on every later change to "enabled and active"
//   Start        once, in step 2 of the first frame after it was first enabled and active, before its
//                first FixedUpdate and Update
//   OnDisable    whenever "enabled and active" ends, also when destroyed
//   OnDestroy    when destroyed, only if Awake ran
// OnEnable and OnDisable always alternate, whatever the callbacks do to the object in between.
//
// FixedUpdate, Update, LateUpdate, OnGUI and OnRenderObject passes visit only the behaviours whose type
// overrides the callback (ENGINE_COMPONENT finds out), and of those only the ones that have not left the
// pass with SetFrameCallbackWanted, so a scene full of behaviours without a LateUpdate costs its
// LateUpdate pass nothing.
// Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Behaviour;
class Collider;

namespace detail {
enum class TriggerEvent { Enter, Exit };
// The physics step's way in: runs the behaviour's OnTriggerEnter or OnTriggerExit, guarded like every
// other callback.
void SendTriggerEvent(Behaviour& behaviour, TriggerEvent event, Collider& other);
}  // namespace detail

class Behaviour : public Component {
 public:
  // Marks the types the frame passes consider (see detail::ComponentAccess).
  using EngineBehaviourTag = void;

  ~Behaviour() override;

  bool enabled() const { return m_enabled; }
  // Runs OnEnable / OnDisable at once when this changes "enabled and active".
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return m_activeAndEnabled; }

  // Steps the routine once at once and returns a handle for StopCoroutine. A routine cannot start on an
  // object that is inactive or being destroyed (error; the routine's frame is freed unrun).
  Coroutine StartCoroutine(Routine routine);
  // A routine of another behaviour is left alone. Stopping the running routine from inside itself ends it
  // at its next suspension.
  void StopCoroutine(const Coroutine& routine);
  void StopAllCoroutines();

  // Calls `action` once `seconds` of scaled time have passed (step 4, after the routines), even while the
  // object is inactive; destroying the behaviour cancels it. Names key the calls for IsInvoking and
  // CancelInvoke (C++ has no methods by name) and appear in the exception log line.
  void Invoke(std::string name, float seconds, std::function<void()> action);
  // The same, then again every `repeatRate` seconds (at most once a frame) until cancelled.
  void InvokeRepeating(std::string name, float seconds, float repeatRate, std::function<void()> action);
  bool IsInvoking(std::string_view name) const;
  bool IsInvoking() const;
  void CancelInvoke(std::string_view name);
  void CancelInvoke();

  // Whether the pass of `callback` visits this behaviour (while it is enabled, active and started).
  bool HasFrameCallback(FrameCallback callback) const { return (m_frameCallbacks & detail::Bit(callback)) != 0; }

 protected:
  Behaviour();

  // Leaves the pass of `callback` (false) or takes part in it again (true), for a behaviour that
  // forwards its callbacks to something known only at run time, such as a script module's functions.
  // Only what the type overrides can be taken back: a pass never calls Behaviour's own empty callback.
  // Takes effect from the next behaviour the pass visits; creation order is kept either way.
  void SetFrameCallbackWanted(FrameCallback callback, bool wanted);

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  // In the render step, after each camera has rendered (engine/render/Camera.h).
  virtual void OnRenderObject() {}
  // While a camera renders, before it draws: once for each camera that will draw a renderer of this
  // object (Camera::current() is that camera; engine/render/Camera.h).
  virtual void OnWillRenderObject() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationFocus(bool focused) {}
  virtual void OnApplicationQuit() {}
  // In the fixed step, when a trigger collider of this object starts or stops overlapping `other`, or
  // this object's collider starts or stops overlapping the trigger `other` (engine/physics).
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}

 private:
  friend class GameObject;
  friend void detail::SendTriggerEvent(Behaviour& behaviour, detail::TriggerEvent event, Collider& other);
  friend class Player;
  friend class Camera;
  friend class RoutineScheduler;

  static constexpr size_t kNotListed = static_cast<size_t>(-1);

  // Being destroyed, alone or with its object: nothing new may be scheduled on it.
  bool IsDying() const;

  bool m_enabled = true;
  // The cached "enabled and active in the hierarchy": true exactly between an OnEnable and its OnDisable.
  bool m_activeAndEnabled = false;
  bool m_awoken = false;
  bool m_started = false;
  bool m_startQueued = false;
  bool m_destroyCalled = false;
  // The passes the type's overrides allow (set at adoption), those left with SetFrameCallbackWanted,
  // and what remains: the set the passes test.
  detail::FrameCallbackSet m_typeCallbacks = 0;
  detail::FrameCallbackSet m_unwantedCallbacks = 0;
  detail::FrameCallbackSet m_frameCallbacks = 0;
  // Position in the Player's creation-ordered list.
  size_t m_listIndex = kNotListed;
  // Cached at adoption: exception lines must name the type even when the callback destroyed the object.
  std::string_view m_typeName;
  std::vector<Coroutine> m_routines;
};

}  // namespace engine
