/*
 * Runs the world frame by frame, from a virtual clock (RunFrame) or the real one (RunRealtime);
 * both end in Frame, which calls the phases in a fixed order. Behaviours sit in one
 * creation-ordered list that callbacks may change during a walk: leaving puts a null in the slot,
 * joining appends, and CompactBehaviours closes the gaps once no walk is running. Starts and
 * destroys are taken in batches, so new requests go to a fresh queue rather than the batch in
 * hand. Hooks are kept outside the Player and so serve each later Player too.
 */
#include "engine/core/Player.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/CallbackGuard.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/InvokeList.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/ThreadPool.h"

namespace engine {
namespace {

Player* g_current = nullptr;

using Hooks = std::vector<std::pair<const void*, void (*)()>>;

// A function-local static is built on first call, so a hook can be added during static
// initialisation, whatever order the files are initialised in.
Hooks& ShutdownHooks() {
  static Hooks hooks;
  return hooks;
}

Hooks& FixedStepHooks() {
  static Hooks hooks;
  return hooks;
}

Hooks& FrameStartHooks() {
  static Hooks hooks;
  return hooks;
}

using RenderHooks = std::vector<std::pair<const void*, void (*)(Player::RenderObjectsPass)>>;

RenderHooks& RenderHookList() {
  static RenderHooks hooks;
  return hooks;
}

template <class List, class Hook>
void AddHook(List& hooks, const void* key, Hook hook) {
  // The key alone decides: a different hook under a known key is dropped and the first one stays.
  for (const auto& entry : hooks)
    if (entry.first == key) return;
  hooks.emplace_back(key, hook);
}

// Turns a callback's single bit into its array index: bit 0b100 has two trailing zeros, so slot 2.
// CountFrameCallbacks goes the other way with 1u << slot, and the two must agree.
size_t FrameCallbackSlot(FrameCallback callback) {
  return static_cast<size_t>(std::countr_zero(detail::Bit(callback)));
}

// Fixed steps compare sums of float steps; this keeps an exact multiple from missing its last step.
constexpr double kFixedStepTolerance = 1e-6;
// Deferred destroys requested by OnDestroy run in the same step, a bounded number of times.
constexpr int kDestroyRounds = 16;
// Without a target frame rate the real clock still paces, as a phone's display would.
constexpr int kDefaultFrameRate = 60;

}  // namespace

Player::Player(PlayerOptions options)
    : m_dataPath(options.dataPath), m_settings(std::move(options.settings), options.dataPath) {
  // Thrown before g_current is touched, so the running Player stays current.
  if (g_current) throw std::logic_error("engine::Player: another Player is running; only one may exist at a time");
  g_current = this;
  try {
    m_routines = std::make_unique<RoutineScheduler>(m_time);
    m_invokes = std::make_unique<InvokeList>(m_time);
    m_scenes.reset(new SceneManager());
    Application::Configure(m_settings, m_dataPath);
    Screen::Configure(m_settings);
    Random::Configure(m_settings);
  } catch (...) {
    // A Player that failed to start must not block the next one.
    g_current = nullptr;
    // The destructor does not run for a constructor that throws, which is why g_current is reset
    // by hand above.
    throw;
  }
  MainThreadQueue::SetMainThread();
  Application::SetPlaying(true);
}

Player::~Player() {
  // From here Object::Destroy acts at once instead of queueing, so OnDestroy handlers cannot add
  // to a queue that no frame will empty. The ProcessDestroys below deals with what was queued
  // earlier.
  m_shuttingDown = true;
  m_scenes->DestroyEverything();
  ProcessDestroys();
  // The objects are gone by now, so no callback of theirs can reach the scheduler, the delayed
  // calls or the scenes after these are freed.
  m_routines.reset();
  m_invokes.reset();
  m_scenes.reset();
  m_destroyQueue.clear();
  for (const auto& [key, hook] : ShutdownHooks()) hook();
  ThreadPool::Shutdown();
  MainThreadQueue::Clear();
  Application::SetPlaying(false);
  // Cleared last: Current() still answers while objects are destroyed and the shutdown hooks run.
  g_current = nullptr;
}

Player* Player::Current() { return g_current; }

void Player::AddShutdownHook(const void* key, void (*hook)()) { AddHook(ShutdownHooks(), key, hook); }

void Player::AddFixedStepHook(const void* key, void (*hook)()) { AddHook(FixedStepHooks(), key, hook); }

void Player::AddFrameStartHook(const void* key, void (*hook)()) { AddHook(FrameStartHooks(), key, hook); }

void Player::AddRenderHook(const void* key, void (*hook)(RenderObjectsPass renderObjects)) {
  AddHook(RenderHookList(), key, hook);
}

// ---- Clock ---------------------------------------------------------------------------------------

void Player::RunFrame(float deltaSeconds) {
  if (m_inFrame) {
    Debug::LogError("Player::RunFrame was called from inside a frame; frames cannot nest, so it was ignored");
    return;
  }
  // Written as a negated >= so that NaN is refused as well as negative steps.
  if (!(deltaSeconds >= 0.0f)) {
    Debug::LogError("Player::RunFrame(" + std::to_string(deltaSeconds) + "): a frame cannot step back in time");
    return;
  }
  if (m_paused || m_hasQuit) {
    m_time.realtimeSinceStartup += deltaSeconds;
    return;
  }
  Frame(deltaSeconds);
}

void Player::RunFrames(int count, float deltaSeconds) {
  for (int i = 0; i < count; ++i) RunFrame(deltaSeconds);
}

void Player::AdvanceRealTime(double seconds) {
  if (seconds > 0.0) m_time.realtimeSinceStartup += seconds;
}

// Each frame's step is the real time since the previous one began, so the first is close to zero
// and a late frame gets a longer step. The next start is counted from this frame's start: at 60
// fps a frame that took 5 ms sleeps about 11.7 ms, and one that took 30 ms does not sleep at all.
// Missed frames are not made up.
int Player::RunRealtime(int maxFrames, double maxSeconds) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const auto deadline = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(maxSeconds));
  auto last = start;
  int frames = 0;
  while (!m_hasQuit && (maxFrames <= 0 || frames < maxFrames)) {
    const auto now = Clock::now();
    if (maxSeconds > 0.0 && now >= deadline) break;
    const double real = std::chrono::duration<double>(now - last).count();
    last = now;
    // Paused rounds still count towards maxFrames and still sleep, so the loop does not spin.
    if (m_paused)
      m_time.realtimeSinceStartup += real;
    else
      Frame(real);
    ++frames;
    const int rate = Application::TargetFrameRate() > 0 ? Application::TargetFrameRate() : kDefaultFrameRate;
    auto next = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    // Shortens the last sleep so the run does not wait a whole frame past its time limit.
    if (maxSeconds > 0.0) next = std::min(next, deadline);
    std::this_thread::sleep_until(next);
  }
  return m_exitCode;
}

// Moves each clock by its own step. With a real step of 0.5 s, a maximumDeltaTime of 0.1 and a
// timeScale of 0.5, real and unscaled time move 0.5, while deltaTime is 0.1 * 0.5 = 0.05. A
// captureFramerate of 25 replaces the step with 0.04 for all but realtimeSinceStartup.
void Player::AdvanceTime(double realDelta) {
  m_time.realtimeSinceStartup += realDelta;
  const double step = m_time.captureFramerate > 0 ? 1.0 / m_time.captureFramerate : realDelta;
  m_time.unscaledDeltaTime = static_cast<float>(step);
  m_time.unscaledTime += m_time.unscaledDeltaTime;
  // The clamp applies to the real step before scaling, so a slowed game is never clamped twice.
  const double clamped = std::min(step, static_cast<double>(m_time.maximumDeltaTime));
  m_time.deltaTime = static_cast<float>(clamped * m_time.timeScale);
  m_time.time += m_time.deltaTime;
  ++m_time.frameCount;
}

// ---- The frame -----------------------------------------------------------------------------------

void Player::Frame(double realDelta) {
  m_inFrame = true;
  AdvanceTime(realDelta);
  // Indexed: a hook may add another.
  for (size_t i = 0; i < FrameStartHooks().size(); ++i) FrameStartHooks()[i].second();
  MainThreadQueue::Drain();
  RunStarts();
  RunFixedSteps();
  RunPhase(&Behaviour::Update, FrameCallback::Update, "Update");
  m_routines->ResumeUpdate();
  m_invokes->Run();
  RunPhase(&Behaviour::LateUpdate, FrameCallback::LateUpdate, "LateUpdate");
  RunRenderHooks();
  if (m_guiEnabled) RunPhase(&Behaviour::OnGUI, FrameCallback::OnGUI, "OnGUI");
  m_routines->ResumeEndOfFrame();
  ProcessDestroys();
  m_scenes->ProcessRequests();
  // Cleared before the last two calls: the frame's walks are over, and the quit broadcast then
  // compacts the list itself, as it does outside a frame.
  m_inFrame = false;
  CompactBehaviours();
  if (m_quitRequested) Quit();
}

void Player::RunStarts() {
  // The batch was left empty last time, so the swap also empties the pending list. A Start queued
  // by another Start lands there and waits for the next frame.
  m_startBatch.swap(m_pendingStarts);
  // Nulls left by Unregister must go before the sort, whose comparison dereferences both pointers.
  std::erase(m_startBatch, nullptr);
  // Behaviours are queued in the order they asked; list indexes put them back in creation order.
  std::sort(m_startBatch.begin(), m_startBatch.end(),
            [](const Behaviour* a, const Behaviour* b) { return a->m_listIndex < b->m_listIndex; });
  ++m_iterating;
  // Unregister nulls entries of this batch, so a Start that destroys a later behaviour is safe.
  for (size_t i = 0; i < m_startBatch.size(); ++i) {
    Behaviour* behaviour = m_startBatch[i];
    if (!behaviour) continue;
    behaviour->m_startQueued = false;
    // One disabled meanwhile is queued again when it is next enabled.
    if (behaviour->m_started || !behaviour->m_activeAndEnabled) continue;
    // Set before the call, so a Start that throws is not tried again and the behaviour still gets
    // its updates.
    behaviour->m_started = true;
    detail::GuardedCall(behaviour->m_typeName, "Start", [behaviour] { behaviour->Start(); });
  }
  --m_iterating;
  m_startBatch.clear();
}

void Player::RunFixedSteps() {
  // Steps already due are not lost when time stops: fixedTime stays where it is, and they run once
  // the scale is positive again.
  if (m_time.timeScale <= 0.0f) return;
  // Runs zero, one or several steps. With fixedDeltaTime 0.02, fixedTime 0 and time 0.05, it steps
  // to 0.02 and 0.04; the remaining 0.01 counts towards a later frame.
  while (m_time.fixedTime + m_time.fixedDeltaTime <= m_time.time + kFixedStepTolerance) {
    m_time.fixedTime += m_time.fixedDeltaTime;
    m_time.inFixedTimeStep = true;
    RunPhase(&Behaviour::FixedUpdate, FrameCallback::FixedUpdate, "FixedUpdate");
    // Indexed: a hook may add another (a service starting on its first use).
    for (size_t i = 0; i < FixedStepHooks().size(); ++i) FixedStepHooks()[i].second();
    m_routines->ResumeFixedUpdate();
    m_time.inFixedTimeStep = false;
  }
}

void Player::RunRenderHooks() {
  for (size_t i = 0; i < RenderHookList().size(); ++i) RenderHookList()[i].second(&Player::RunRenderObjects);
}

// Static so that it fits the plain function pointer given to render hooks; it finds its Player
// through g_current.
void Player::RunRenderObjects() {
  // Only the render step hands this out, and only inside a frame of the running Player.
  Player* player = g_current;
  if (!player || !player->m_inFrame) return;
  player->RunPhase(&Behaviour::OnRenderObject, FrameCallback::OnRenderObject, "OnRenderObject");
}

void Player::RunPhase(void (Behaviour::*callback)(), FrameCallback which, std::string_view callbackName) {
  // Nobody listed has it: nothing could run, and nothing could change that before the walk ended.
  if (m_frameCallbackUsers[FrameCallbackSlot(which)] == 0) return;
  const detail::FrameCallbackSet bit = detail::Bit(which);
  // While this is above zero CompactBehaviours refuses to run, so the indexes of this walk keep
  // their meaning. It is a count, not a flag, because walks can nest.
  ++m_iterating;
  // Behaviours added during the phase are past `count`; they wait for the next frame's pass.
  const size_t count = m_behaviours.size();
  for (size_t i = 0; i < count; ++i) {
    Behaviour* behaviour = m_behaviours[i];
    if (!behaviour || !(behaviour->m_frameCallbacks & bit) || !behaviour->m_activeAndEnabled || !behaviour->m_started)
      continue;
    // The callback may destroy its own behaviour: nothing of it is read afterwards.
    try {
      (behaviour->*callback)();
    } catch (...) {
      detail::LogCallbackException(behaviour->m_typeName, callbackName);
    }
  }
  --m_iterating;
}

// Takes the queue in rounds: if A's OnDestroy queues B, B goes in the next round of the same call.
// What is left after the last round stays queued for the next call. Entries are Refs, so an object
// already destroyed along with its parent reads null and is skipped.
void Player::ProcessDestroys() {
  for (int round = 0; round < kDestroyRounds && !m_destroyQueue.empty(); ++round) {
    std::vector<Ref<Object>> batch = std::move(m_destroyQueue);
    m_destroyQueue.clear();
    for (const auto& ref : batch)
      if (Object* object = ref.Get()) Object::DestroyImmediate(object);
  }
}

// Closes the gaps in place and keeps the order: [A, null, C] becomes [A, C], and C's index goes
// from 2 to 1. Writing never overtakes reading, since kept grows no faster than the walk.
void Player::CompactBehaviours() {
  if (m_iterating > 0 || m_tombstones == 0) return;
  size_t kept = 0;
  for (Behaviour* behaviour : m_behaviours) {
    if (!behaviour) continue;
    behaviour->m_listIndex = kept;
    m_behaviours[kept++] = behaviour;
  }
  m_behaviours.resize(kept);
  m_tombstones = 0;
}

// ---- Behaviour list ------------------------------------------------------------------------------

void Player::Register(Behaviour& behaviour) {
  // The index lets Unregister find the slot without a search, and it doubles as the creation order
  // RunStarts sorts by.
  behaviour.m_listIndex = m_behaviours.size();
  m_behaviours.push_back(&behaviour);
  CountFrameCallbacks(0, behaviour.m_frameCallbacks);
}

void Player::Unregister(Behaviour& behaviour) {
  // A behaviour that is not listed skips this part, so a repeated call cannot count its tombstone
  // or callbacks twice.
  if (behaviour.m_listIndex != Behaviour::kNotListed) {
    m_behaviours[behaviour.m_listIndex] = nullptr;
    behaviour.m_listIndex = Behaviour::kNotListed;
    ++m_tombstones;
    CountFrameCallbacks(behaviour.m_frameCallbacks, 0);
  }
  // A queued behaviour may be in the pending list or in the batch RunStarts is walking, so both
  // are cleared; a pointer left in either would dangle once the behaviour is freed.
  if (behaviour.m_startQueued) {
    std::replace(m_pendingStarts.begin(), m_pendingStarts.end(), &behaviour, static_cast<Behaviour*>(nullptr));
    std::replace(m_startBatch.begin(), m_startBatch.end(), &behaviour, static_cast<Behaviour*>(nullptr));
    behaviour.m_startQueued = false;
  }
  // Between frames nothing compacts the list; keep churn without frames from growing it for ever.
  if (!m_inFrame && m_tombstones > 64 && m_tombstones * 2 > m_behaviours.size()) CompactBehaviours();
}

void Player::QueueStart(Behaviour& behaviour) {
  if (behaviour.m_started || behaviour.m_startQueued) return;
  behaviour.m_startQueued = true;
  m_pendingStarts.push_back(&behaviour);
}

void Player::QueueDestroy(Object& object) { m_destroyQueue.emplace_back(&object); }

void Player::CountFrameCallbacks(detail::FrameCallbackSet before, detail::FrameCallbackSet after) {
  // Only slots that differ change: going from 0b001 to 0b011 raises slot 1 and leaves slot 0.
  // RunPhase skips a pass whose count is 0, so a missed update here would silence that callback.
  for (size_t slot = 0; slot < m_frameCallbackUsers.size(); ++slot) {
    const detail::FrameCallbackSet bit = static_cast<detail::FrameCallbackSet>(1u << slot);
    if ((before & bit) && !(after & bit)) --m_frameCallbackUsers[slot];
    if (!(before & bit) && (after & bit)) ++m_frameCallbackUsers[slot];
  }
}

// ---- Pause, focus and quit -----------------------------------------------------------------------

template <class Callback>
void Player::Broadcast(std::string_view callbackName, Callback&& callback) {
  ++m_iterating;
  const size_t count = m_behaviours.size();
  for (size_t i = 0; i < count; ++i) {
    Behaviour* behaviour = m_behaviours[i];
    // Enabled state is not checked, unlike in RunPhase, so disabled behaviours hear of pause,
    // focus and quit too.
    if (!behaviour || !behaviour->m_awoken || behaviour->m_destroyCalled) continue;
    try {
      callback(*behaviour);
    } catch (...) {
      detail::LogCallbackException(behaviour->m_typeName, callbackName);
    }
  }
  --m_iterating;
  // Inside a frame the gaps are left for Frame to close at its end.
  if (!m_inFrame) CompactBehaviours();
}

void Player::Pause() {
  if (m_paused || m_hasQuit) return;
  // Set before the broadcasts, so a handler that calls Pause again returns at once. A frame
  // already under way runs to its end, because the flag is read between frames.
  m_paused = true;
  Broadcast("OnApplicationFocus", [](Behaviour& behaviour) { behaviour.OnApplicationFocus(false); });
  Broadcast("OnApplicationPause", [](Behaviour& behaviour) { behaviour.OnApplicationPause(true); });
}

void Player::Resume() {
  if (!m_paused) return;
  m_paused = false;
  Broadcast("OnApplicationPause", [](Behaviour& behaviour) { behaviour.OnApplicationPause(false); });
  Broadcast("OnApplicationFocus", [](Behaviour& behaviour) { behaviour.OnApplicationFocus(true); });
}

void Player::RequestQuit(int exitCode) {
  // Kept above the early return so that a late failure still counts: requests with 0, 3 and 5 in
  // turn leave 3.
  if (exitCode != 0 && m_exitCode == 0) m_exitCode = exitCode;
  if (m_hasQuit) return;
  if (m_inFrame) {
    // Frame calls Quit after its last step, so the remaining phases still run.
    m_quitRequested = true;
    return;
  }
  Quit();
}

void Player::Quit() {
  m_quitRequested = false;
  // Set first: a quit handler that asks to quit again is answered by this quit.
  m_hasQuit = true;
  Broadcast("OnApplicationQuit", [](Behaviour& behaviour) { behaviour.OnApplicationQuit(); });
}

}  // namespace engine
