// The effect tests' world: packed effect templates read through the asset-bundle loader, a timer
// service stepped first thing every frame (as Game::Update steps it), and on demand the Lua host with a
// "SkillUseCheckManager" singleton whose "SetCanShow" records its arguments.
//
// Templates (names are the effects' names):
//   effects/spark  a non-looping system (run 2 s) with a child whose Delay chain makes the longest run
//                  (2.75 s), an inactive child, an animator (1.5 s state) and a trail
//   effects/empty  nothing in it: a run time of 0 and nothing to finish
//   effects/fine   an EffectQualiay whose high-quality system starts inactive
//   effects/loop   a looping system
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "framework/presentation/EffectManager.h"
#include "framework/presentation/ParticleSystemManager.h"
#include "support/PackedContent.h"
#include "support/PlayerFixture.h"

namespace effecttest {

inline constexpr float kSparkRun = 2.75f;

class EffectFixture : public test::PlayerFixture {
 protected:
  nlohmann::json PlayerSettings() const override { return {{"platform", "LinuxPlayer"}}; }
  void SetUp() override;

  // Starts the Lua host on the packed module "SkillUseCheckManager".
  void StartScripts();
  // The arguments of each SetCanShow call, as "table casterID skillTime skillID" lines.
  std::string ShowCalls();

  void Frames(int count, float seconds = 0.01f) { player().RunFrames(count, seconds); }

  static bool Registered(const ParticleSystemBase* effect) {
    return ParticleSystemManager::Instance().Contains(effect);
  }
  // Freed: inactive and parked under its pool's holder.
  static bool InPool(const ParticleSystemBase* effect);

  static engine::GameObject* MakeObject(const std::string& name, engine::Vector3 localPosition);

 private:
  test::ContentSource m_source;
};

}  // namespace effecttest
