// Tweens: a value moved from where it is to an end value over a duration, through a getter (read once,
// when the tween starts) and a setter (called at every step). Float, 2/3/4-vector and colour values.
//
//   Tween* t = TweenManager::To([&] { return x; }, [&](float v) { x = v; }, 10.0f, 0.5f);
//   t->SetEase(Ease::OutBack).SetTarget(panel).OnComplete([] { ... });
//
// The manager owns every tween and steps them once a frame, in the Update phase, from a hidden
// persistent behaviour that `TweenManager::Init` makes (the first tween makes it too). A tween starts
// in the frame after the one that made it, so its first step sees a whole frame's time. Scaled game
// time drives it unless `SetUpdate(true)` asks for real time, which keeps running while the time scale
// is 0; `TweenManager::SetDefaultUpdate(true)` makes real time the default of every new tween. A
// finished or killed tween is freed at the end of the manager's step; a Tween* read from a Ref<Tween>
// is null from then on, which is how scripts holding one see that it ended. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class Sequence;
class TweenManager;

class Tween : public Object {
 public:
  ~Tween() override;

  // Setters answer the tween, for chaining.
  Tween& SetEase(Ease ease, float overshootOrAmplitude = kDefaultOvershoot, float period = kDefaultPeriod);
  // INTERNAL_Custom with this curve, evaluated over the curve's time range.
  Tween& SetEase(AnimationCurve curve);
  // True: real time, unaffected by the time scale.
  Tween& SetUpdate(bool isIndependentUpdate);
  // The key TweenManager::Kill(target) finds the tween by; any address (an engine object, a field).
  Tween& SetTarget(const void* target);
  // Seconds (on the tween's own clock) before it starts, reads its start value and steps.
  Tween& SetDelay(float seconds);
  // Called once after the last step has set the end value (not when killed without completing).
  Tween& OnComplete(std::function<void()> callback);
  // Called after every step's setter.
  Tween& OnUpdate(std::function<void()> callback);
  // An ease of one's own in place of the numbered ones (EaseFactory::FromCurve makes one of a curve).
  Tween& SetEase(EaseFunction ease);
  // Plays `loops` cycles (-1: until killed; 0 counts as 1) of the given type. The completion callback
  // runs after the last cycle only.
  Tween& SetLoops(int loops, LoopType loopType = LoopType::Restart);
  // Called at the end of every cycle, the last included, before the completion callback.
  Tween& OnStepComplete(std::function<void()> callback);

  Ease ease() const { return m_ease; }
  bool isIndependentUpdate() const { return m_independentUpdate; }
  const void* target() const { return m_target; }
  float duration() const { return m_duration; }
  float delay() const { return m_delay; }
  // Seconds stepped so far, without the delay; at most the duration.
  float Elapsed() const { return m_elapsed; }

  // Still owned by the manager: neither finished nor killed.
  bool IsActive() const { return !m_killed; }
  bool IsPlaying() const { return !m_killed && !m_paused; }
  bool IsComplete() const { return m_completed; }
  void Pause() { m_paused = true; }
  void Play() { m_paused = false; }
  // Ends it at once. With `complete`, the end value is set and the completion callback runs first.
  void Kill(bool complete = false);
  // Jumps to the end value and completes (the completion callback runs).
  void Complete();
  // Back to the start value, its delay and its first cycle, playing. Nothing for a tween that ended.
  void Restart();
  int loops() const { return m_loops; }
  LoopType loopType() const { return m_loopType; }
  int CompletedLoops() const { return m_completedLoops; }

 protected:
  Tween(float duration);

  // Reads the start value from the getter.
  virtual void Begin() = 0;
  // Sets the value at the eased fraction (unclamped: back and elastic overshoot).
  virtual void Apply(float fraction) = 0;
  // An incremental loop's next cycle: go on from the end by the same change.
  virtual void NextIncrement() {}
  // Restart: the values the first cycle had.
  virtual void Rewind() {}
  void SetDuration(float duration) { m_duration = duration; }
  // Straight to `elapsed` seconds into the first cycle: begins it when needed, sets its value, runs its
  // update callback and, on reaching the end, its completion callback once. How a sequence plays the
  // tweens it holds.
  void Goto(float elapsed);

 private:
  friend class TweenManager;
  friend class Sequence;

  // The eased fraction at `elapsed` of the current cycle, backwards on a yoyo's return.
  float Fraction(float elapsed) const;
  bool LoopsLeft() const { return m_loops < 0 || m_completedLoops + 1 < m_loops; }

  // Advances by `delta` seconds of the tween's clock; true when it finished this step.
  void Step(float delta);
  void Finish();

  Ease m_ease = Ease::OutQuad;
  float m_overshoot = kDefaultOvershoot;
  float m_period = kDefaultPeriod;
  std::optional<AnimationCurve> m_curve;
  bool m_independentUpdate = false;
  const void* m_target = nullptr;
  float m_duration;
  float m_delay = 0.0f;
  float m_delayLeft = 0.0f;
  float m_elapsed = 0.0f;
  bool m_begun = false;
  bool m_paused = false;
  bool m_killed = false;
  bool m_completed = false;
  int m_createdFrame = -1;
  std::function<void()> m_onComplete;
  std::function<void()> m_onUpdate;
  std::function<void()> m_onStepComplete;
  EaseFunction m_customEase;
  int m_loops = 1;
  LoopType m_loopType = LoopType::Restart;
  int m_completedLoops = 0;
  bool m_backwards = false;
};

// A tween of one value type: float, Vector2, Vector3, Vector4 or Color (colours blend per channel).
template <class V>
class ValueTween final : public Tween {
 public:
  using Getter = std::function<V()>;
  using Setter = std::function<void(V)>;

  ValueTween(Getter getter, Setter setter, V end, float duration);

  V startValue() const { return m_start; }
  V endValue() const { return m_end; }

 private:
  void Begin() override;
  void Apply(float fraction) override;
  void NextIncrement() override;
  void Rewind() override;

  Getter m_getter;
  Setter m_setter;
  V m_start{};
  V m_end;
  V m_firstStart{};
  V m_firstEnd;
};

// Tweens placed on one timeline and played as one tween: Append puts a tween after everything so far,
// Join at the start of the last one appended (or joined), Insert at a time of its own. A tween placed
// in a sequence leaves the manager: the sequence plays it (once, without its delay or loops, which the
// sequence has for itself), and it ends with the sequence. The sequence runs on a linear ease.
class Sequence final : public Tween {
 public:
  Sequence();

  // Each answers the sequence; a null tween, the sequence itself, or a tween the manager does not hold
  // (already in a sequence, or ended) is an error: logged, and nothing is placed.
  Sequence& Append(Tween* tween);
  Sequence& Join(Tween* tween);
  Sequence& Insert(float atPosition, Tween* tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atPosition, std::function<void()> callback);

 private:
  struct Element {
    float start = 0.0f;
    std::unique_ptr<Tween> tween;
    std::function<void()> callback;
    bool fired = false;
  };

  void Begin() override {}
  void Apply(float fraction) override;
  void Rewind() override;
  bool Place(float start, Tween* tween);

  std::vector<Element> m_elements;
  float m_lastStart = 0.0f;
};

class TweenManager {
 public:
  // The library's set-up at start-up: makes the hidden behaviour that steps the tweens (again, when a
  // new Player has replaced the old one). Idempotent.
  static void Init();
  // The clock new tweens start on: true, real time (the game's set-up asks for it, so that the UI keeps
  // moving while the game is paused). Back to scaled time when the Player that ran the set-up ends.
  static void SetDefaultUpdate(bool isIndependentUpdate);
  static bool DefaultUpdate();

  // A new tween, playing. A null getter or setter is an error: logged, and null comes back.
  static Tween* To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
  static Tween* To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration);
  static Tween* To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration);
  static Tween* To(std::function<Vector4()> getter, std::function<void(Vector4)> setter, Vector4 end, float duration);
  static Tween* To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);
  // An empty sequence, playing.
  static Sequence* CreateSequence();

  // Kills every tween with this target (with `complete`, completing each first); answers how many.
  static int Kill(const void* target, bool complete = false);
  static int KillAll(bool complete = false);
  // Pause or play every tween with this target, or every tween; answer how many.
  static int Pause(const void* target);
  static int Play(const void* target);
  static int PauseAll();
  static int PlayAll();
  // Tweens still active, optionally only those with `target`.
  static int ActiveCount(const void* target = nullptr);

  // One step of every playing tween: game-time tweens by `deltaTime`, real-time ones by
  // `unscaledDeltaTime`. The hidden behaviour calls it with the frame's times; tweens made in the
  // current frame wait for the next one. Re-entry (a callback stepping again) is ignored.
  static void Update(float deltaTime, float unscaledDeltaTime);

 private:
  friend class Sequence;

  template <class V>
  static Tween* Add(std::function<V()> getter, std::function<void(V)> setter, V end, float duration);
  static Tween* Adopt(std::unique_ptr<Tween> tween);
  // Hands a tween the manager holds to a sequence; null when it holds none such.
  static std::unique_ptr<Tween> Release(Tween* tween);
  static int PlayOrPause(const void* target, bool all, bool paused);
  static int KillWhere(const std::function<bool(const Tween&)>& matches, bool complete);
};

}  // namespace engine
