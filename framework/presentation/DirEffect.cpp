/*
 * Init fixes the start, direction, speed and clock and arms the timed removal, and Update derives
 * each position from those values alone.
 */
#include "framework/presentation/DirEffect.h"

#include "engine/core/Transform.h"

void DirEffect::Init(engine::Vector3 startPos, engine::Vector3 dir, float speed, float lifeTime) {
  m_pos = startPos + engine::Vector3(0.0f, 0.1f, 0.0f);
  m_dir = dir;
  m_speed = speed;
  m_counter = TimeCounter();
  transform()->SetPosition(m_pos);
  // A zero direction gives nothing to look at, so the rotation is left as it was.
  if (dir != engine::Vector3::zero) transform()->LookAt(m_pos + dir);
  AutoRemoveByTime(lifeTime);
}

void DirEffect::Remove() { ParticleSystemBase::Remove<DirEffect>(this); }

void DirEffect::Update() {
  if (m_speed != 0.0f) transform()->SetPosition(m_pos + m_dir * (m_speed * m_counter.GetPassTime()));
}

void PosEffect::Remove() { ParticleSystemBase::Remove<PosEffect>(this); }
