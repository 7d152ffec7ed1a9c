/*
 * Loads an effect's instance under the unit, plays its particles and animators together, and
 * removes the unit when a timer or a finish check says it is over. Start requests the instance and
 * Complete collects its components once it arrives. Speed, scale and the loop request may be set
 * before that: they are stored and applied on arrival, while Pause, Resume and Stop do nothing
 * until then. Timed and finished effects leave through EffectManager, and FreeToPool resets the
 * removal state for the next use.
 */
#include "framework/presentation/ParticleSystemBase.h"

#include <any>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "framework/core/Delay.h"
#include "framework/core/EnginePool.h"
#include "framework/presentation/EffectManager.h"
#include "framework/presentation/EffectQualiay.h"
#include "framework/presentation/ParticleSystemManager.h"
#include "framework/resources/ResourceManager.h"

namespace {

// Passes true so that components on inactive objects are found too. Refs are kept because a
// component may be destroyed while the unit lives on, hence the null tests in the loops that use
// these lists.
template <class T>
std::vector<engine::Ref<T>> RefsBelow(const engine::GameObject& object) {
  std::vector<engine::Ref<T>> refs;
  for (T* component : object.GetComponentsInChildren<T>(true)) refs.emplace_back(component);
  return refs;
}

}  // namespace

ParticleSystemBase::ParticleSystemBase() = default;
ParticleSystemBase::~ParticleSystemBase() = default;

void ParticleSystemBase::Start() {
  // The load may finish after the unit is gone, so the callback holds a Ref and not a bare
  // pointer.
  const engine::Ref<ParticleSystemBase> self(this);
  ResourceManager::CreateGameObject(
      gameObject()->name(), transform(),
      [self](engine::GameObject* go) {
        ParticleSystemBase* unit = self.Get();
        if (unit && go) unit->Complete(go);
      },
      LoaderType::None);
}

void ParticleSystemBase::Complete(engine::GameObject* obj) {
  m_instance = obj;
  m_effectQuality = obj->GetComponent<EffectQualiay>();
  m_maxTime = 0.0f;
  m_particles = RefsBelow<engine::ParticleSystem>(*gameObject());
  for (const auto& particle : m_particles) {
    particle->playbackSpeed = m_speed;
    const float duration = GetParticleDuration(*particle);
    // Keeps the longest duration: systems of 2, 5 and 3 seconds give 5, the time the loop timer
    // uses.
    if (duration > m_maxTime) m_maxTime = duration;
  }
  m_animators = RefsBelow<engine::Animator>(*gameObject());
  for (const auto& animator : m_animators) animator->SetSpeed(m_speed);
  m_trailRenders = RefsBelow<engine::TrailRenderer>(*gameObject());
  // Must be set before the calls below, since AutoRemoveByLoopOnce and Play both stop early while
  // it is false.
  m_arrived = true;
  if (transform()->childCount() > 0) transform()->GetChild(0)->SetLocalRotation(engine::Quaternion::identity);
  // The loop request may have come before the instance, when its length was unknown. An effect
  // without any particle duration falls back to m_maxTimeDefine.
  if (m_isLoop) {
    if (m_maxTime == 0.0f) m_maxTime = m_maxTimeDefine;
    AutoRemoveByLoopOnce();
  }
  if (SetScale) obj->transform()->SetLocalScale(m_Scale);
  // Uses the speed that an earlier Play call may have stored.
  Play(m_speed);
}

void ParticleSystemBase::Play(float speed) {
  if (EffectQualiay* quality = m_effectQuality.Get())
    quality->ShowHideHighQualityParticleSystem(EffectManager::Instance().SetQualityWithPlayerEffect());
  // Stored before the arrival test, so a Play made too early still takes effect from Complete.
  m_speed = speed;
  if (!m_arrived) return;
  for (const auto& particle : m_particles) {
    if (!particle) continue;
    particle->playbackSpeed = speed;
    particle->Play(false);
  }
  for (const auto& animator : m_animators) {
    if (!animator) continue;
    animator->SetSpeed(speed);
    animator->Play(0);
    animator->SetEnabled(true);
  }
}

// Animators are disabled, not rewound; Resume enables them again without the Play(0) that Play
// makes.
void ParticleSystemBase::Pause() {
  if (!m_arrived) return;
  for (const auto& particle : m_particles)
    if (particle) particle->Pause(false);
  for (const auto& animator : m_animators)
    if (animator) animator->SetEnabled(false);
}

void ParticleSystemBase::Resume() {
  if (!m_arrived) return;
  for (const auto& particle : m_particles)
    if (particle) particle->Play(true);
  for (const auto& animator : m_animators)
    if (animator) animator->SetEnabled(true);
}

void ParticleSystemBase::Stop() {
  if (!m_arrived) return;
  for (const auto& particle : m_particles)
    if (particle) particle->Stop(false);
  for (const auto& animator : m_animators)
    if (animator) animator->SetEnabled(false);
  // The trail vanishes at once.
  for (const auto& trail : m_trailRenders) {
    if (!trail) continue;
    // These values persist on the trail, and PlayTrailRenderer is what puts usable ones back.
    trail->emitting = false;
    trail->minVertexDistance = 1000.0f;
    trail->time = 0.001f;
  }
}

void ParticleSystemBase::Remove() { Remove<ParticleSystemBase>(this); }

void ParticleSystemBase::FreeToPool(ParticleSystemBase* t) {
  if (t) {
    // The pool the unit was spawned from: a unit is reused only by plays of the class it was played as.
    Common::Pool::Engine::PoolManager::Instance().FreeUnit(GetResourceName(), t);
    ParticleSystemManager::Instance().Destroy(t);
  }
  // Runs for a null unit too. A pending timer or finish check would otherwise remove the unit in
  // the middle of its next use.
  m_autoRemove = false;
  CancelTimers();
}

void ParticleSystemBase::AutoRemoveByTime(float time) { AddRemovalTimer(time); }

// Before arrival this only records the request, and Complete calls it again once m_maxTime is
// known.
void ParticleSystemBase::AutoRemoveByLoopOnce() {
  m_isLoop = true;
  if (!m_arrived) return;  // the arrival sets the timer
  AddRemovalTimer(m_maxTime > 0.0f ? m_maxTime : m_maxTimeDefine);
}

void ParticleSystemBase::AutoRemoveActive() { m_autoRemove = true; }

void ParticleSystemBase::Update() {
  if (m_autoRemove) FinishCheck();
}

// One live particle system or one animator short of the end of its state keeps the effect. With
// neither kind present, the first check after arrival removes it.
void ParticleSystemBase::FinishCheck() {
  if (IsBeingDestroyed() || !m_arrived) return;
  for (const auto& particle : m_particles)
    if (particle && particle->IsAlive(true)) return;
  for (const auto& animator : m_animators)
    if (animator && animator->GetCurrentAnimatorStateInfo(0).normalizedTime < 1.0f) return;
  // Cleared before the removal, so Update does not ask for it a second time.
  m_autoRemove = false;
  EffectManager::Instance().Remove(this);
}

void ParticleSystemBase::LockMesh(engine::GameObject* go) {
  if (!go) return;
  transform()->SetParent(go->transform(), false);
  // Sits 0.1 above the origin of the new parent, in that parent's local space.
  transform()->SetLocalPosition(engine::Vector3(0.0f, 0.1f, 0.0f));
  transform()->SetLocalRotation(engine::Quaternion::identity);
}

// Adds the delays on the particle's own object and on all its ancestors up to the root. A duration
// of 2, startLifetime.y of 1.5, startDelay.y of 0.5 and one Delay of 1 give 5.
float ParticleSystemBase::GetParticleDuration(const engine::ParticleSystem& particle) {
  float delays = 0.0f;
  for (const engine::Transform* at = particle.transform(); at; at = at->parent())
    for (const Delay* delay : at->gameObject()->GetComponents<Delay>()) delays += delay->delayTime;
  return particle.duration + particle.startLifetime.y + particle.startDelay.y + delays;
}

// Waits a frame before undoing the trail settings made by Stop.
engine::Routine ParticleSystemBase::PlayTrailRenderer() {
  co_await engine::NextFrame{};
  for (const auto& trail : m_trailRenders) {
    if (!trail) continue;
    trail->emitting = true;
    trail->minVertexDistance = 0.1f;
    trail->time = 0.2f;
  }
}

// The scale is kept for an instance that has yet to arrive, and also applied at once to one that
// is there.
void ParticleSystemBase::ScaleTemplate(engine::Vector3 scale) {
  m_Scale = scale;
  SetScale = true;
  if (engine::GameObject* instance = m_instance.Get()) instance->transform()->SetLocalScale(scale);
}

void ParticleSystemBase::OnDestroy() {
  // EffectManager.Destroy without making the manager (and its root) while the world is torn down.
  if (ParticleSystemManager::HasInstance()) ParticleSystemManager::Instance().Destroy(this);
  CancelTimers();
  GameUnitBase<>::OnDestroy();
}

void ParticleSystemBase::AddRemovalTimer(float seconds) {
  // The timer service refuses intervals of 0 or less; 1 ms of real time is over by the next update.
  if (!(seconds > 0.0f)) seconds = 0.001f;
  const engine::Ref<ParticleSystemBase> self(this);
  // Each call adds another timer and the earliest to fire removes the effect, so all are kept for
  // CancelTimers.
  m_timeTask.push_back(TimeTaskManager::Instance().AddTask(
      [self](std::any) {
        if (ParticleSystemBase* effect = self.Get()) EffectManager::Instance().Remove(effect);
      },
      seconds, std::any{}, true));
}

void ParticleSystemBase::CancelTimers() {
  std::vector<TimeTaskManager::TaskPtr> tasks;
  // The swap empties the member before any call to the task manager, and it drops the tasks even
  // when no manager exists.
  tasks.swap(m_timeTask);
  if (tasks.empty() || !TimeTaskManager::HasInstance()) return;
  for (const auto& task : tasks) TimeTaskManager::Instance().RemoveTask(task);
}
