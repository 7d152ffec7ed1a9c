// Projectiles: an effect that flies from a fixed start to a target (or a fixed end point) at a speed in
// game time and, on arrival, tells the scripts through "SetCanShow" of their singleton
// "SkillUseCheckManager". The path is worked out each frame from the start, so a moving target bends
// it. Main thread only.
#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/lua/Function.h"
#include "engine/lua/Table.h"
#include "engine/math/Vector.h"
#include "framework/core/TimeTask.h"
#include "framework/presentation/ParticleSystemBase.h"

// The arrival function: a script function called with its owning table first.
using SkillShow = engine::lua::Function<void(engine::lua::Table table, std::int64_t casterID, std::int64_t time,
                                             std::int32_t skillID)>;

class TargetEffect final : public ParticleSystemBase {
  ENGINE_COMPONENT(TargetEffect)

 public:
  // Without a target the effect is removed at once.
  void Init(engine::Vector3 startPos, engine::Transform* target, float speed, std::int64_t casterID,
            std::int64_t skillTime);
  // An end point of (0, 0, 0) means none: the effect stays at its start.
  void Init(engine::Vector3 startPos, engine::Vector3 endPos, float speed, std::int64_t casterID,
            std::int64_t skillTime);
  // Freed, it waits far away from everything.
  void Remove() override;

  // The script singleton and its arrival function, looked up while missing (or once the Lua
  // environment they came from is gone) and kept once found.
  static engine::lua::Table SkillUseCheckManager();
  static SkillShow S_SkillShow();

  engine::Vector3 m_pos;
  engine::Vector3 m_endpos;
  engine::Ref<engine::Transform> m_target;
  std::int64_t m_casterID = 0;
  std::int32_t m_skillID = 0;
  float m_speed = 0.0f;
  TimeCounter m_counter;
  std::int64_t m_skillTime = 0;
  bool hasTarget = false;

  static inline engine::lua::Table skillUseCheckManager;
  static inline SkillShow skillShow;

 protected:
  void Update() override;

 private:
  void Arrive();
  // The fields every Init sets first.
  void Begin(engine::Vector3 startPos, engine::Transform* target, float speed, std::int64_t casterID);
  // Places the effect at its start facing `facing` and turns the trails on a frame later.
  void Launch(engine::Vector3 startPos, engine::Vector3 facing, std::int64_t skillTime);
};
