// The pooled effect unit: a behaviour on a scene object of its own, named after the effect, under which
// the effect's template (particle systems, animators and trails) is loaded once, at the unit's start.
// Played, it runs its systems and animators at a speed; removed, it stops them, goes back to the pool it
// came from, leaves the registry and cancels its timers. The effect classes that place and move effects
// derive from it.
// Main thread only: script calls, the unit's start and frame calls, and the timer service's update.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "framework/core/TimeTask.h"
#include "framework/presentation/GameUnitBase.h"

class EffectQualiay;

class ParticleSystemBase : public GameUnitBase<> {
  ENGINE_COMPONENT(ParticleSystemBase)

 public:
  ParticleSystemBase();
  ~ParticleSystemBase() override;

  // The template-arrived callback: `obj` is the template's instance under the unit.
  virtual void Complete(engine::GameObject* obj);
  // Before the template has arrived Play only records the speed.
  virtual void Play(float speed);
  virtual void Pause();
  virtual void Resume();
  virtual void Stop();
  // Hands the unit back to its pool.
  virtual void Remove();
  // Hands `t` back to the pool it was spawned from (this unit's name and the class it was played as;
  // T is only how the caller holds it), takes it out of the registry and cancels this unit's timers.
  template <class T>
  void Remove(T* t) {
    FreeToPool(t);
  }

  // The removal modes; their timers count real seconds.
  void AutoRemoveByTime(float time);
  void AutoRemoveByLoopOnce();
  void AutoRemoveActive();

  // Attaches the effect to `go`, a little above its origin.
  void LockMesh(engine::GameObject* go);
  // One system's run time: duration, longest start lifetime and start delay, and every Delay on its
  // object and the objects above it.
  static float GetParticleDuration(const engine::ParticleSystem& particle);
  // Turns the trails on one frame from now.
  engine::Routine PlayTrailRenderer();

  // The template has arrived (the arrays exist).
  bool arrived() const { return m_arrived; }
  engine::GameObject* templateInstance() const { return m_instance.Get(); }
  const std::vector<TimeTaskManager::TaskPtr>& timeTasks() const { return m_timeTask; }
  // Applies the scale now when the template is there, else when it arrives.
  void ScaleTemplate(engine::Vector3 scale);

  std::vector<engine::Ref<engine::ParticleSystem>> m_particles;
  std::vector<engine::Ref<engine::Animator>> m_animators;
  std::vector<engine::Ref<engine::TrailRenderer>> m_trailRenders;
  bool m_autoRemove = false;
  float m_speed = 1.0f;
  std::vector<TimeTaskManager::TaskPtr> m_timeTask;
  float m_maxTime = 0.0f;
  bool m_isLoop = false;
  static constexpr float m_maxTimeDefine = 5.0f;
  bool SetScale = false;
  engine::Vector3 m_Scale{1.0f, 1.0f, 1.0f};
  engine::Ref<EffectQualiay> m_effectQuality;

 protected:
  void Start() override;
  // The finish check of AutoRemoveActive; classes with a frame step of their own replace it.
  void Update() override;
  void OnDestroy() override;

  // A real-time timer owned by the effect; a time of 0 or less fires at the next timer update.
  void AddRemovalTimer(float seconds);
  void CancelTimers();

 private:
  void FreeToPool(ParticleSystemBase* t);
  void FinishCheck();

  bool m_arrived = false;
  engine::Ref<engine::GameObject> m_instance;
};
