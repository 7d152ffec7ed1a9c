/*
 * Flies an effect along a straight line and calls a script function when it gets there. Either
 * Init stores the flight through Begin and places the effect through Launch; Update then derives
 * each position from the start point and the time passed, not from the last position. Arrive ends
 * the flight and fetches the script function, which is cached in statics shared by all effects.
 */
#include "framework/presentation/TargetEffect.h"

#include "engine/core/GameObject.h"
#include "framework/core/DebugHelper.h"
#include "framework/presentation/EffectManager.h"
#include "framework/scripting/LuaManager.h"

using GameCommon::DebugTools::DebugHelper;
using GameCommon::DebugTools::DebugTypeEnum;

namespace {

// A kept reference can be non-nil although its Lua environment is gone, so both conditions are
// checked.
bool Usable(const engine::lua::Reference& reference) { return !reference.IsNil() && reference.IsAlive(); }

}  // namespace

void TargetEffect::Init(engine::Vector3 startPos, engine::Transform* target, float speed, std::int64_t casterID,
                        std::int64_t skillTime) {
  Begin(startPos, target, speed, casterID);
  if (!target) {
    EffectManager::Instance().Remove(this);
    return;
  }
  Launch(startPos, target->position(), skillTime);
  m_endpos = engine::Vector3::zero;
}

void TargetEffect::Init(engine::Vector3 startPos, engine::Vector3 endPos, float speed, std::int64_t casterID,
                        std::int64_t skillTime) {
  Begin(startPos, nullptr, speed, casterID);
  Launch(startPos, endPos, skillTime);
  m_endpos = endPos;
}

void TargetEffect::Begin(engine::Vector3 startPos, engine::Transform* target, float speed, std::int64_t casterID) {
  m_pos = startPos;
  m_target = target;
  // Kept apart from m_target, which reads null both for a lost target and for a flight to a fixed
  // point; Update must tell these two cases apart.
  hasTarget = target != nullptr;
  m_speed = speed;
  m_casterID = casterID;
  m_counter = TimeCounter();
}

void TargetEffect::Launch(engine::Vector3 startPos, engine::Vector3 facing, std::int64_t skillTime) {
  m_skillTime = skillTime;
  transform()->SetPosition(startPos);
  transform()->LookAt(facing);
  if (gameObject()->activeInHierarchy()) StartCoroutine(PlayTrailRenderer());
}

void TargetEffect::Remove() {
  ParticleSystemBase::Remove<TargetEffect>(this);
  transform()->SetPosition(engine::Vector3(10000.0f, 10000.0f, 10000.0f));
}

void TargetEffect::Update() {
  // At zero speed the effect stays where Launch put it and never arrives.
  if (m_speed == 0.0f) return;
  engine::Vector3 end;
  if (hasTarget) {
    engine::Transform* target = m_target.Get();
    if (!target || target->gameObject()->IsBeingDestroyed() || !target->gameObject()->activeInHierarchy()) {
      EffectManager::Instance().Remove(this);
      return;
    }
    end = target->position();
  } else {
    if (m_endpos == engine::Vector3::zero) return;
    end = m_endpos;
  }
  // With speed 10, pass time 0.5, start (0, 0, 0) and end (20, 0, 0), travel is 5 and the effect
  // sits at (5, 0, 0). At pass time 2 travel equals the distance, which is not yet an arrival; any
  // later frame is.
  const float travel = m_speed * m_counter.GetPassTime();
  if (engine::Vector3::Distance(m_pos, end) < travel) {
    Arrive();
    return;
  }
  const engine::Vector3 p = m_pos + (end - m_pos).Normalized() * travel;
  // Turned before it is moved: once at p, it would be looking at its own position and have no
  // direction.
  transform()->LookAt(p);
  transform()->SetPosition(p);
}

void TargetEffect::Arrive() {
  // Removed before the lookup, so a missing script function cannot keep the effect flying.
  EffectManager::Instance().Remove(this);
  const SkillShow show = S_SkillShow();
  if (!show) {
    DebugHelper::LogError(DebugTypeEnum::OtherLog, "can not find show method");
    return;
  }
  show(SkillUseCheckManager(), m_casterID, m_skillTime, m_skillID);
}

engine::lua::Table TargetEffect::SkillUseCheckManager() {
  if (!Usable(skillUseCheckManager)) {
    // Dropping the dead reference first means a failed lookup returns an empty table and the next
    // call tries again.
    skillUseCheckManager = engine::lua::Table();
    if (LuaManager::GetUniqueEnv()) {
      engine::lua::Table found = LuaManager::Instance().GetLuaSingleton("SkillUseCheckManager");
      if (Usable(found)) skillUseCheckManager = found;
    }
  }
  return skillUseCheckManager;
}

SkillShow TargetEffect::S_SkillShow() {
  if (!Usable(skillShow)) {
    skillShow = SkillShow();
    const engine::lua::Table table = SkillUseCheckManager();
    if (Usable(table)) {
      SkillShow found = table.GetFunction<void(engine::lua::Table, std::int64_t, std::int64_t, std::int32_t)>(
          std::string("SetCanShow"));
      if (Usable(found)) skillShow = found;
    }
  }
  return skillShow;
}
