/*
 * Restarts tweens on a timer, and feeds a progress bar and a tip label. The replay loop runs
 * through the object's own activation: OnEnable schedules RePlay, which switches the object off
 * and on, so that OnDisable cancels the old schedule before OnEnable makes a new one. The tween
 * lists are filled in Start; until then ReplayTween has nothing to restart.
 */
#include "framework/ui/UISmallBehaviours.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace {

template <class T>
std::vector<engine::Ref<T>> CollectByDelay(const engine::GameObject& object) {
  std::vector<T*> found = object.GetComponentsInChildren<T>(true);
  // Delays of 0, 0.5 and 0.2 end up as 0.5, 0.2 and 0; equal delays stay in the order found.
  std::stable_sort(found.begin(), found.end(), [](const T* a, const T* b) { return a->delay > b->delay; });
  return std::vector<engine::Ref<T>>(found.begin(), found.end());
}

template <class T>
void Restart(const std::vector<engine::Ref<T>>& tweens, bool play) {
  for (const engine::Ref<T>& tween : tweens) {
    // A tween destroyed since it was collected leaves an empty Ref, which is passed over.
    if (!tween) continue;
    tween->ResetToBeginning();
    if (play) tween->PlayForward();
  }
}

}  // namespace

void SkillShowReplay::Start() {
  twps = CollectByDelay<engine::WidgetTweenPosition>(*gameObject());
  twss = CollectByDelay<engine::WidgetTweenScale>(*gameObject());
  const std::vector<engine::Animator*> active = gameObject()->GetComponentsInChildren<engine::Animator>(false);
  animators.assign(active.begin(), active.end());
}

void SkillShowReplay::OnEnable() {
  if (replayRate > 0.0f)
    Invoke(std::string(kReplay), replayRate, [this] { RePlay(); });
  else
    engine::Debug::LogError("SkillShowReplay on " + gameObject()->name() + ": replayRate " +
                            std::to_string(replayRate) + " schedules no replay");
  // Independent of the timer: the tweens restart on enabling even when the rate schedules no
  // replay.
  ReplayTween();
}

void SkillShowReplay::OnDisable() { CancelInvoke(kReplay); }

void SkillShowReplay::ReplayTween() {
  Restart(twps, true);
  Restart(twss, true);
}

void SkillShowReplay::ResetTween() {
  Restart(twps, false);
  Restart(twss, false);
}

void SkillShowReplay::RePlay() {
  engine::GameObject* object = gameObject();
  // Switching off comes first because activating an already active object would not run OnEnable,
  // and nothing would restart.
  object->SetActive(false);
  object->SetActive(true);
}

void UISplash::Awake() {
  const engine::Transform* bar = transform()->Find("Progress Bar");
  slider = bar ? bar->GetComponent<engine::WidgetSlider>() : nullptr;
  const engine::Transform* tips = transform()->Find("Tips");
  label = tips ? tips->GetComponent<engine::WidgetLabel>() : nullptr;
  if (!slider) engine::Debug::LogError("UISplash on " + gameObject()->name() + ": no slider on \"Progress Bar\"");
  if (!label) engine::Debug::LogError("UISplash on " + gameObject()->name() + ": no label on \"Tips\"");
}

void UISplash::SetPer(float per) {
  if (engine::WidgetSlider* s = slider.Get()) s->SetValue(per);
}

void UISplash::SetText(std::string_view str) {
  if (engine::WidgetLabel* l = label.Get()) l->SetText(str);
}
