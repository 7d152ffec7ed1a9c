// Effects that fly along a direction for a life time: the position is worked out each frame from the
// start point and the game seconds since Init, so no error builds up and a time scale of 0 holds the
// flight (the life time counts real seconds and runs on). Main thread only.
#pragma once

#include "engine/math/Vector.h"
#include "framework/core/TimeTask.h"
#include "framework/presentation/ParticleSystemBase.h"

class DirEffect : public ParticleSystemBase {
  ENGINE_COMPONENT(DirEffect)

 public:
  // Starts 0.1 above `startPos`; `dir` is not normalised, so its length multiplies the speed.
  void Init(engine::Vector3 startPos, engine::Vector3 dir, float speed, float lifeTime);
  void Remove() override;

  engine::Vector3 m_pos;
  engine::Vector3 m_dir;
  float m_speed = 0.0f;
  TimeCounter m_counter;

 protected:
  void Update() override;
};

// A DirEffect with a pool of its own.
class PosEffect final : public DirEffect {
  ENGINE_COMPONENT(PosEffect)

 public:
  void Remove() override;
};
