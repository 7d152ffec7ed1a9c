/*
 * Start records the renderer's textures and shader names, and the trigger handlers count the main
 * character's overlaps against that record. The first enter and the last exit each restart the
 * clock and choose a fade step, which Update runs until the clock passes 1. The last fade-in step
 * puts the recorded shaders back.
 */
#include "framework/presentation/BuildTransparency.h"

#include <algorithm>

#include "engine/content/Assets.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/lua/Value.h"
#include "framework/core/DebugHelper.h"
#include "framework/core/UnitBase.h"
#include "framework/presentation/CharacterViews.h"

namespace {

using GameCommon::DebugTools::DebugHelper;
using GameCommon::DebugTools::DebugTypeEnum;

constexpr const char* kAlphaShader = "AlphaTexture";

}  // namespace

void BuildTransparency::Register() {
  GameCommon::GameUnitCreater::RegisterGameType<BuildTransparency>().Field("m_collider",
                                                                           &BuildTransparency::m_collider);
}

void BuildTransparency::Start() {
  renders = engine::Ref<engine::Renderer>(gameObject()->GetComponent<engine::Renderer>());
  if (renders) {
    for (const auto& material : renders->materials()) {
      // Null materials still get an entry, so both lists keep the same indices as the renderer's
      // materials.
      m_oldTexture.push_back(material ? material->GetTexture("_MainTex") : nullptr);
      m_oldShader.push_back(material ? material->shaderName() : std::string());
    }
  }
  for (const auto& collider : m_collider)
    if (collider) collider->isTrigger = true;
}

// A flag that is not a boolean counts as false. Enter and exit share this test, so the overlap
// count balances as long as the flag stays the same while the character is inside.
bool BuildTransparency::IsMainCharacter(engine::Collider& other) {
  const CharacterViewBase* view = other.gameObject()->GetComponent<CharacterViewBase>();
  if (!view || view->table.IsNil()) return false;
  const engine::lua::Value flag = view->table.Get<engine::lua::Value>(std::string("isMainCharacter"));
  return flag.Is<bool>() && flag.As<bool>();
}

void BuildTransparency::OnTriggerEnter(engine::Collider& other) {
  if (!renders || !IsMainCharacter(other)) return;
  // Crossing from one volume into an overlapping one is no new enter.
  if (++m_overlaps > 1) return;
  const auto shader = engine::Resources::Load<engine::Shader>(kAlphaShader);
  if (!shader) {
    DebugHelper::LogError(DebugTypeEnum::OtherLog,
                          std::string("BuildTransparency '") + gameObject()->name() + "': the shader \"" +
                              kAlphaShader + "\" is not in the built-in resources; the building stays as it is");
    return;
  }
  const auto& materials = renders->materials();
  for (size_t i = 0; i < materials.size(); ++i) {
    if (!materials[i]) continue;
    materials[i]->SetShaderName(shader->name());
    // The texture recorded at start is set again under the new shader, so the building keeps its
    // look while it fades.
    materials[i]->SetTexture("_MainTex", i < m_oldTexture.size() ? m_oldTexture[i] : nullptr);
  }
  m_switched = true;
  m_count.emplace();
  m_action = [this](float t) { FadeOut(t); };
}

void BuildTransparency::OnTriggerExit(engine::Collider& other) {
  if (!renders || !IsMainCharacter(other) || m_overlaps == 0) return;
  if (--m_overlaps > 0) return;
  // Nothing was switched (the shader was missing): there is nothing to fade back.
  if (!m_switched) return;
  m_count.emplace();
  m_action = [this](float t) { FadeIn(t); };
}

void BuildTransparency::Update() {
  if (!m_count) return;
  // Read once, so the step and the end test below see the same time. FadeIn restores the shaders
  // only when t is above 1, the very step after which the action is dropped.
  const float t = m_count->GetPassTime();
  // The step may replace itself (it never does today); keep it alive for its own call.
  const std::function<void(float)> action = m_action;
  if (action) action(t);
  if (t > 1.0f) {
    m_count.reset();
    m_action = nullptr;
  }
}

void BuildTransparency::SetAlpha(float alpha) {
  if (!renders) return;
  for (const auto& material : renders->materials())
    if (material) material->SetFloat("_Alpha", alpha);
}

// Half way, at t = 0.5, alpha is 1 - 0.85 * 0.5 = 0.575. The min holds it at 0.15 when the last
// frame lands beyond 1.
void BuildTransparency::FadeOut(float t) { SetAlpha(1.0f + (kFadedAlpha - 1.0f) * std::min(t, 1.0f)); }

void BuildTransparency::FadeIn(float t) {
  SetAlpha(kFadedAlpha + (1.0f - kFadedAlpha) * std::min(t, 1.0f));
  if (t <= 1.0f || !renders) return;
  const auto& materials = renders->materials();
  for (size_t i = 0; i < materials.size() && i < m_oldShader.size(); ++i)
    if (materials[i]) materials[i]->SetShaderName(m_oldShader[i]);
  m_switched = false;
}
