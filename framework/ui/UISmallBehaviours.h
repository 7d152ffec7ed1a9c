// Small UI behaviours placed on templates: the holder of the floating-text fonts, the looping preview
// of a skill's tweens and the splash view's progress bar and tip. Main thread only.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/widgets/WidgetControls.h"
#include "engine/widgets/WidgetFont.h"
#include "engine/widgets/WidgetLabel.h"
#include "engine/widgets/WidgetTweener.h"

// The bitmap fonts the scripts hand to FloatingText::Add, one per kind of hit.
class BindHead : public engine::Behaviour {
  ENGINE_COMPONENT(BindHead)

 public:
  std::shared_ptr<engine::WidgetFont> m_HitFont;
  std::shared_ptr<engine::WidgetFont> m_CriticalFont;
  std::shared_ptr<engine::WidgetFont> m_InjuryFont;
  std::shared_ptr<engine::WidgetFont> m_behitFont;
  std::shared_ptr<engine::WidgetFont> m_CriticalBehitFont;
  std::shared_ptr<engine::WidgetFont> m_AddBloodFont;
};

// Replays the position and scale tweens under its object every `replayRate` seconds while active: the
// replay deactivates and reactivates the object, which cancels and reschedules itself and restarts the
// tweens. A rate of 0 or less schedules nothing (logged).
class SkillShowReplay : public engine::Behaviour {
  ENGINE_COMPONENT(SkillShowReplay)

 public:
  static constexpr std::string_view kReplay = "RePlay";

  // Each sorted by delay, longest first; inactive ones included.
  std::vector<engine::Ref<engine::WidgetTweenPosition>> twps;
  std::vector<engine::Ref<engine::WidgetTweenScale>> twss;
  // The animators active under the object when it started; kept for the scripts, never driven here.
  std::vector<engine::Ref<engine::Animator>> animators;
  // Authored: seconds between replays; takes effect at the next enabling.
  float replayRate = 5.0f;

  void ReplayTween();
  void RePlay();
  void ResetTween();
  void SetReplayRate(float rate) { replayRate = rate; }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
};

// The splash view: a progress bar (the slider on the child "Progress Bar") and a tip (the label on the
// child "Tips"). A missing child is logged at creation; its setter then does nothing.
class UISplash : public engine::Behaviour {
  ENGINE_COMPONENT(UISplash)

 public:
  engine::Ref<engine::WidgetSlider> slider;
  engine::Ref<engine::WidgetLabel> label;

  // The slider's value, its listeners notified.
  void SetPer(float per);
  void SetText(std::string_view str);

 protected:
  void Awake() override;
};
