// The scripts' face of the effects: plays an effect of a class by name under the root "EffectManager"
// (a persistent top-level object at (-100, 100, -100), where an effect waits until it is placed), and
// removes effects. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "framework/core/DebugHelper.h"
#include "framework/core/SingleInstance.h"
#include "framework/presentation/ParticleSystemBase.h"
#include "framework/presentation/ParticleSystemManager.h"

class EffectManager : public SingleInstance<EffectManager> {
 public:
  EffectManager();

  template <class T>
  T* Play(std::string_view name, float speed);
  // At speed 1, with the template's instance scaled: at once on a unit that has its template, when
  // the template arrives on a new one.
  template <class T>
  T* Play(std::string_view name, engine::Vector3 scale);

  void Remove(ParticleSystemBase* psb);
  void Remove();
  // The singleton's own Destroy (forget the instance) stays reachable beside the effect one.
  using SingleInstance<EffectManager>::Destroy;
  // Forgets `psb` without stopping or freeing it (its destroy handler calls this).
  void Destroy(ParticleSystemBase* psb);

  // The object's hierarchy path joined with "_".
  static std::string GetPath(const engine::GameObject* obj);
  // The high-quality systems are always shown.
  bool SetQualityWithPlayerEffect() const { return true; }
  void ChangeMap() {}
  void SetParticleOrderLayer(engine::GameObject* obj) {}

  // Null once the root object is gone.
  engine::Transform* root() const { return m_root ? m_root->transform() : nullptr; }

  engine::Ref<engine::GameObject> m_root;

 private:
  static bool LogIfEmpty(std::string_view name);
  void PlaceUnderRoot(ParticleSystemBase* unit, std::string_view name) const;
};

template <class T>
T* EffectManager::Play(std::string_view name, float speed) {
  if (LogIfEmpty(name)) return nullptr;
  T* unit = ParticleSystemManager::Instance().Play<T>(name, speed);
  PlaceUnderRoot(unit, name);
  return unit;
}

template <class T>
T* EffectManager::Play(std::string_view name, engine::Vector3 scale) {
  T* unit = Play<T>(name, 1.0f);
  if (unit) unit->ScaleTemplate(scale);
  return unit;
}
