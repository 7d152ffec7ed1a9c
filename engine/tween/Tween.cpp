#include "engine/tween/Tween.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// The hidden behaviour that steps the tweens in the Update phase. Its object survives scene loads; when
// the Player ends, the tweens go with it (their setters point into objects that are gone).
class TweenRunner final : public Behaviour {
  ENGINE_COMPONENT(TweenRunner)

 protected:
  void Update() override { TweenManager::Update(Time::deltaTime(), Time::unscaledDeltaTime()); }
  void OnDestroy() override {
    TweenManager::KillAll(false);
    TweenManager::SetDefaultUpdate(false);
  }
};

struct ManagerState {
  std::vector<std::unique_ptr<Tween>> tweens;
  Ref<GameObject> runner;
  bool updating = false;
  bool independentByDefault = false;
};

ManagerState& State() {
  // Never destroyed: tweens may be killed from other singletons' teardown.
  static ManagerState* state = new ManagerState();
  return *state;
}

void Sweep() {
  auto& tweens = State().tweens;
  tweens.erase(std::remove_if(tweens.begin(), tweens.end(), [](const auto& tween) { return !tween->IsActive(); }),
               tweens.end());
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Vector2 Lerp(Vector2 a, Vector2 b, float t) { return Vector2::LerpUnclamped(a, b, t); }
Vector3 Lerp(Vector3 a, Vector3 b, float t) { return Vector3::LerpUnclamped(a, b, t); }
Vector4 Lerp(Vector4 a, Vector4 b, float t) { return Vector4::LerpUnclamped(a, b, t); }
Color Lerp(Color a, Color b, float t) { return Color::LerpUnclamped(a, b, t); }

}  // namespace

Tween::Tween(float duration) : Object("Tween"), m_duration(duration) {}
Tween::~Tween() = default;

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  m_ease = ease;
  m_overshoot = overshootOrAmplitude;
  m_period = period;
  return *this;
}

Tween& Tween::SetEase(AnimationCurve curve) {
  m_ease = Ease::INTERNAL_Custom;
  m_curve = std::move(curve);
  return *this;
}

Tween& Tween::SetUpdate(bool isIndependentUpdate) {
  m_independentUpdate = isIndependentUpdate;
  return *this;
}

Tween& Tween::SetTarget(const void* target) {
  m_target = target;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  m_delay = std::max(0.0f, seconds);
  if (!m_begun) m_delayLeft = m_delay;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  m_onComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  m_onUpdate = std::move(callback);
  return *this;
}

void Tween::Kill(bool complete) {
  if (m_killed) return;
  if (complete) {
    Complete();
    return;
  }
  m_killed = true;
  if (!State().updating) Sweep();
}

void Tween::Complete() {
  if (m_killed) return;
  if (!m_begun) {
    m_begun = true;
    Begin();
  }
  m_elapsed = m_duration;
  Finish();
  if (!State().updating) Sweep();
}

Tween& Tween::SetEase(EaseFunction ease) {
  m_customEase = std::move(ease);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType loopType) {
  m_loops = loops == 0 ? 1 : std::max(loops, -1);
  m_loopType = loopType;
  return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
  m_onStepComplete = std::move(callback);
  return *this;
}

void Tween::Restart() {
  if (m_killed) return;
  m_completedLoops = 0;
  m_backwards = false;
  m_elapsed = 0.0f;
  m_delayLeft = m_delay;
  m_paused = false;
  if (!m_begun) return;
  Rewind();
  Apply(Fraction(0.0f));
}

float Tween::Fraction(float elapsed) const {
  const float at = m_backwards ? m_duration - elapsed : elapsed;
  if (m_customEase) return m_customEase(at, m_duration);
  return EvaluateEase(m_ease, at, m_duration, m_overshoot, m_period, m_curve ? &*m_curve : nullptr);
}

void Tween::Goto(float elapsed) {
  if (!m_begun) {
    m_begun = true;
    Begin();
  }
  m_elapsed = std::clamp(elapsed, 0.0f, std::max(m_duration, 0.0f));
  Apply(Fraction(m_elapsed));
  if (m_onUpdate) m_onUpdate();
  if (m_elapsed >= m_duration && !m_completed) {
    m_completed = true;
    if (m_onStepComplete) m_onStepComplete();
    if (m_onComplete) m_onComplete();
  }
}

void Tween::Step(float delta) {
  if (m_killed || m_paused) return;
  if (m_delayLeft > 0.0f) {
    m_delayLeft -= delta;
    if (m_delayLeft > 0.0f) return;
    delta = -m_delayLeft;
    m_delayLeft = 0.0f;
  }
  if (!m_begun) {
    m_begun = true;
    Begin();
  }
  const float time = m_elapsed + delta;
  if (time < m_duration) {
    m_elapsed = time;
    Apply(Fraction(m_elapsed));
    if (m_onUpdate) m_onUpdate();
    return;
  }
  if (!LoopsLeft()) {
    m_elapsed = std::max(m_duration, 0.0f);
    Finish();
    return;
  }
  // A cycle ends and the next starts with what is left of the step (at most one cycle per step, so
  // that endless loops of no duration cannot hold the frame).
  m_elapsed = std::max(m_duration, 0.0f);
  Apply(Fraction(m_elapsed));
  if (m_onUpdate) m_onUpdate();
  ++m_completedLoops;
  if (m_onStepComplete) m_onStepComplete();
  if (m_killed) return;
  if (m_loopType == LoopType::Yoyo) m_backwards = !m_backwards;
  if (m_loopType == LoopType::Incremental) NextIncrement();
  m_elapsed = std::clamp(time - m_duration, 0.0f, std::max(m_duration, 0.0f));
}

void Tween::Finish() {
  // Killed before the callbacks run, so a callback that starts a tween on the same target (or kills
  // this one) finds this one over.
  m_killed = true;
  m_completed = true;
  Apply(Fraction(m_duration));
  if (m_onUpdate) m_onUpdate();
  if (m_onStepComplete) m_onStepComplete();
  if (m_onComplete) {
    const std::function<void()> callback = std::move(m_onComplete);
    callback();
  }
}

template <class V>
ValueTween<V>::ValueTween(Getter getter, Setter setter, V end, float duration)
    : Tween(duration), m_getter(std::move(getter)), m_setter(std::move(setter)), m_end(end) {}

template <class V>
void ValueTween<V>::Begin() {
  m_start = m_getter();
  m_firstStart = m_start;
  m_firstEnd = m_end;
}

template <class V>
void ValueTween<V>::NextIncrement() {
  const V change = m_end - m_start;
  m_start = m_end;
  m_end = m_end + change;
}

template <class V>
void ValueTween<V>::Rewind() {
  m_start = m_firstStart;
  m_end = m_firstEnd;
}

template <class V>
void ValueTween<V>::Apply(float fraction) {
  m_setter(Lerp(m_start, m_end, fraction));
}

template class ValueTween<float>;
template class ValueTween<Vector2>;
template class ValueTween<Vector3>;
template class ValueTween<Vector4>;
template class ValueTween<Color>;

Sequence::Sequence() : Tween(0.0f) { SetEase(Ease::Linear); }

bool Sequence::Place(float start, Tween* tween) {
  if (tween == this) {
    Debug::LogError("Tweens: a sequence cannot hold itself; nothing was placed");
    return false;
  }
  std::unique_ptr<Tween> owned = TweenManager::Release(tween);
  if (!owned) {
    Debug::LogError("Tweens: a sequence takes only a playing tween of the manager's; nothing was placed");
    return false;
  }
  const float placed = std::max(start, 0.0f);
  SetDuration(std::max(duration(), placed + std::max(owned->duration(), 0.0f)));
  Element element;
  element.start = placed;
  element.tween = std::move(owned);
  m_elements.push_back(std::move(element));
  return true;
}

Sequence& Sequence::Append(Tween* tween) {
  const float start = duration();
  if (Place(start, tween)) m_lastStart = start;
  return *this;
}

Sequence& Sequence::Join(Tween* tween) {
  Place(m_lastStart, tween);
  return *this;
}

Sequence& Sequence::Insert(float atPosition, Tween* tween) {
  Place(atPosition, tween);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  SetDuration(duration() + std::max(seconds, 0.0f));
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  return InsertCallback(duration(), std::move(callback));
}

Sequence& Sequence::InsertCallback(float atPosition, std::function<void()> callback) {
  const float placed = std::max(atPosition, 0.0f);
  SetDuration(std::max(duration(), placed));
  Element element;
  element.start = placed;
  element.callback = std::move(callback);
  m_elements.push_back(std::move(element));
  return *this;
}

void Sequence::Apply(float fraction) {
  const float time = fraction * duration();
  // By index: a callback may place more.
  for (size_t i = 0; i < m_elements.size(); ++i) {
    Element& element = m_elements[i];
    if (time < element.start) continue;
    if (element.callback) {
      if (element.fired) continue;
      element.fired = true;
      const std::function<void()> callback = element.callback;
      callback();
    } else {
      element.tween->Goto(time - element.start);
    }
  }
}

void Sequence::Rewind() {
  for (Element& element : m_elements) {
    element.fired = false;
    if (element.tween) {
      element.tween->m_completed = false;
      if (element.tween->m_begun) element.tween->Goto(0.0f);
      element.tween->m_completed = false;
    }
  }
}

void TweenManager::Init() {
  ManagerState& state = State();
  if (state.runner) return;
  if (!Player::Current()) {
    Debug::LogError("Tweens: no Player runs, so nothing would step the tweens; set-up skipped");
    return;
  }
  GameObject* runner = GameObject::Create("[Tweens]");
  if (!runner) return;
  runner->AddComponent<TweenRunner>();
  Object::DontDestroyOnLoad(runner);
  state.runner = runner;
}

void TweenManager::SetDefaultUpdate(bool isIndependentUpdate) { State().independentByDefault = isIndependentUpdate; }

bool TweenManager::DefaultUpdate() { return State().independentByDefault; }

template <class V>
Tween* TweenManager::Add(std::function<V()> getter, std::function<void(V)> setter, V end, float duration) {
  if (!getter || !setter) {
    Debug::LogError("Tweens: a tween needs both a getter and a setter; none was made");
    return nullptr;
  }
  return Adopt(std::make_unique<ValueTween<V>>(std::move(getter), std::move(setter), end, duration));
}

Tween* TweenManager::Adopt(std::unique_ptr<Tween> tween) {
  Init();
  tween->m_createdFrame = Time::frameCount();
  tween->m_independentUpdate = State().independentByDefault;
  Tween* raw = tween.get();
  State().tweens.push_back(std::move(tween));
  return raw;
}

Tween* TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
  return Add<float>(std::move(getter), std::move(setter), end, duration);
}

Tween* TweenManager::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                        float duration) {
  return Add<Vector2>(std::move(getter), std::move(setter), end, duration);
}

Tween* TweenManager::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                        float duration) {
  return Add<Vector3>(std::move(getter), std::move(setter), end, duration);
}

Tween* TweenManager::To(std::function<Vector4()> getter, std::function<void(Vector4)> setter, Vector4 end,
                        float duration) {
  return Add<Vector4>(std::move(getter), std::move(setter), end, duration);
}

Tween* TweenManager::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration) {
  return Add<Color>(std::move(getter), std::move(setter), end, duration);
}

Sequence* TweenManager::CreateSequence() { return static_cast<Sequence*>(Adopt(std::make_unique<Sequence>())); }

std::unique_ptr<Tween> TweenManager::Release(Tween* tween) {
  auto& tweens = State().tweens;
  auto it = std::find_if(tweens.begin(), tweens.end(), [tween](const auto& held) { return held.get() == tween; });
  if (it == tweens.end() || !(*it)->IsActive()) return nullptr;
  std::unique_ptr<Tween> released = std::move(*it);
  // The manager's step walks by index: leave no hole in it while it runs.
  if (State().updating) {
    *it = std::make_unique<Sequence>();
    (*it)->m_killed = true;
  } else {
    tweens.erase(it);
  }
  return released;
}

int TweenManager::PlayOrPause(const void* target, bool all, bool paused) {
  int count = 0;
  for (const auto& tween : State().tweens) {
    if (!tween->IsActive() || (!all && tween->target() != target)) continue;
    tween->m_paused = paused;
    ++count;
  }
  return count;
}

int TweenManager::Pause(const void* target) { return target ? PlayOrPause(target, false, true) : 0; }
int TweenManager::Play(const void* target) { return target ? PlayOrPause(target, false, false) : 0; }
int TweenManager::PauseAll() { return PlayOrPause(nullptr, true, true); }
int TweenManager::PlayAll() { return PlayOrPause(nullptr, true, false); }

int TweenManager::Kill(const void* target, bool complete) {
  if (!target) return 0;
  return KillWhere([target](const Tween& tween) { return tween.target() == target; }, complete);
}

int TweenManager::KillAll(bool complete) {
  return KillWhere([](const Tween&) { return true; }, complete);
}

int TweenManager::KillWhere(const std::function<bool(const Tween&)>& matches, bool complete) {
  // Completion callbacks may add or kill tweens: walk a snapshot of the ones there now.
  std::vector<Ref<Tween>> chosen;
  for (const auto& tween : State().tweens)
    if (tween->IsActive() && matches(*tween)) chosen.emplace_back(tween.get());
  const bool wasUpdating = State().updating;
  State().updating = true;
  int killed = 0;
  for (const Ref<Tween>& tween : chosen) {
    if (!tween || !tween->IsActive()) continue;
    tween->Kill(complete);
    ++killed;
  }
  State().updating = wasUpdating;
  if (!wasUpdating) Sweep();
  return killed;
}

int TweenManager::ActiveCount(const void* target) {
  int count = 0;
  for (const auto& tween : State().tweens)
    if (tween->IsActive() && (!target || tween->target() == target)) ++count;
  return count;
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
  ManagerState& state = State();
  if (state.updating) return;
  state.updating = true;
  const int frame = Time::frameCount();
  // By index: callbacks may add tweens, which wait for the next frame anyway.
  for (size_t i = 0; i < state.tweens.size(); ++i) {
    Tween* tween = state.tweens[i].get();
    if (!tween->IsActive() || tween->m_createdFrame == frame) continue;
    try {
      tween->Step(tween->isIndependentUpdate() ? unscaledDeltaTime : deltaTime);
    } catch (const std::exception& error) {
      Debug::LogError(std::string("Tweens: a tween's callback failed and the tween was killed: ") + error.what());
      tween->m_killed = true;
    } catch (...) {
      Debug::LogError("Tweens: a tween's callback failed and the tween was killed");
      tween->m_killed = true;
    }
  }
  state.updating = false;
  Sweep();
}

}  // namespace engine
