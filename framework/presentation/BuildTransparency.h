// Makes a building see-through while the player's own character stands in its trigger volumes: the
// building's materials switch to the "AlphaTexture" shader and fade "_Alpha" from 1 to 0.15 in one
// second, and back (their own shaders returning) once the character has left every volume. Main
// thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/Texture.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "framework/core/TimeTask.h"

class BuildTransparency : public engine::Behaviour {
  ENGINE_COMPONENT(BuildTransparency)

 public:
  static constexpr float kFadedAlpha = 0.15f;

  // Authored fields.
  static void Register();

 protected:
  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  // The main character's view: a CharacterViewBase whose table says "isMainCharacter". A view without
  // a table is not the main character.
  static bool IsMainCharacter(engine::Collider& other);
  void FadeOut(float t);
  void FadeIn(float t);
  void SetAlpha(float alpha);

  std::vector<engine::Ref<engine::Collider>> m_collider;
  engine::Ref<engine::Renderer> renders;
  std::vector<std::shared_ptr<engine::Texture>> m_oldTexture;
  // The shaders by name, as materials hold them.
  std::vector<std::string> m_oldShader;
  std::optional<TimeCounter> m_count;
  std::function<void(float)> m_action;
  // The main character's overlaps with the volumes: a fade starts at the first enter and the last exit.
  int m_overlaps = 0;
  // The materials wear the see-through shader.
  bool m_switched = false;
};
