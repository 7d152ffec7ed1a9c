// The world and its loop: scenes, the creation-ordered list of live behaviours, the routine scheduler,
// the delayed calls and the clock. One Player exists at a time (Player::Current()); destroying it
// destroys every object (OnDisable, OnDestroy) and shuts the engine's services down.
//
// One frame, in this order:
//   1. time advances; the frame-start hooks read the devices (the touches); then the main-thread queue
//      is drained
//   2. pending Start calls
//   3. fixed steps: FixedUpdate passes as the accumulated scaled time allows, each followed by the
//      fixed-step hooks (the physics step and its trigger events), then the routines waiting
//      WaitForFixedUpdate
//   4. Update; routines waiting a frame, seconds or an operation; delayed calls (Invoke)
//   5. LateUpdate; the render hooks (every enabled camera renders in depth order, each followed by an
//      OnRenderObject pass); OnGUI when the GUI pass is on; routines waiting for the end of the frame
//   6. deferred destroys; then queued scene loads and unloads, with the scene-loaded event
// Within a phase behaviours run in creation order, only those enabled and active; one added during a
// phase waits for that phase of the next frame. The FixedUpdate, Update, LateUpdate, OnGUI and
// OnRenderObject passes visit only behaviours that have the callback (Behaviour::HasFrameCallback), and
// a pass that no listed behaviour has is skipped whole. Nothing is drawn: the render step exists so
// that what follows a camera's view (trackers, billboards) runs where it would on a device. An exception escaping a
// callback is logged as "Exception in <Type>.<Callback>: <what>" and ends only that callback. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"

namespace engine {

class Behaviour;
class RoutineScheduler;
class InvokeList;
class SceneManager;

struct PlayerOptions {
  std::filesystem::path dataPath;
  // Merged over `<dataPath>/settings.json`.
  nlohmann::json settings = nlohmann::json::object();
};

class Player {
 public:
  // Configures Application, Screen and Random from the settings and opens an empty active scene.
  // Throws std::logic_error while another Player exists.
  explicit Player(PlayerOptions options = {});
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  static Player* Current();

  // Engine services outside the core (the web thread, say) that must stop with a Player: every hook
  // runs in the Player's destructor after its objects are gone and before the main-thread queue is
  // cleared, in the order the hooks were added. Hooks live for the process; adding the same key again
  // does nothing.
  static void AddShutdownHook(const void* key, void (*hook)());
  // Engine services that step with the physics (triggers): every hook runs after each FixedUpdate pass,
  // before the routines waiting for the fixed step, in the order the hooks were added. Hooks live for
  // the process; adding the same key again does nothing.
  static void AddFixedStepHook(const void* key, void (*hook)());
  // Engine services that read a device once a frame (the touches): every hook runs in step 1, after
  // time advances and before the main-thread queue is drained, in the order the hooks were added.
  // Hooks live for the process; adding the same key again does nothing.
  static void AddFrameStartHook(const void* key, void (*hook)());
  // The render step (the cameras, which live above the core): every hook runs in step 5 after
  // LateUpdate and before the GUI pass, in the order the hooks were added, and calls `renderObjects`
  // after each camera has rendered, which runs the OnRenderObject pass. Hooks live for the process;
  // adding the same key again does nothing.
  using RenderObjectsPass = void (*)();
  static void AddRenderHook(const void* key, void (*hook)(RenderObjectsPass renderObjects));

  // The virtual clock (tests): one frame whose real step is `deltaSeconds`. Skipped while paused or
  // after quitting (real time still moves), refused (error) from inside a frame.
  void RunFrame(float deltaSeconds);
  void RunFrames(int count, float deltaSeconds);
  // Real time passes without a frame: realtimeSinceStartup moves, scaled time does not.
  void AdvanceRealTime(double seconds);

  // The real clock (the client): frames paced to Application::TargetFrameRate() (-1 or 0: 60 fps)
  // until quit, `maxFrames` frames or `maxSeconds` of real time (0: no limit). Returns exitCode().
  int RunRealtime(int maxFrames = 0, double maxSeconds = 0.0);

  // Focus lost then pause, to every behaviour; frames are skipped until Resume (pause ended, then focus).
  void Pause();
  void Resume();
  bool IsPaused() const { return m_paused; }

  // OnApplicationQuit to every behaviour, at the end of the current frame or at once outside a frame;
  // then HasQuit() and no more frames run. `exitCode` is what the run ends with: the first one other
  // than 0 asked for, even after the quit, since a failure that comes with the quit must not be lost.
  void RequestQuit(int exitCode = 0);
  bool HasQuit() const { return m_hasQuit; }
  int exitCode() const { return m_exitCode; }

  void SetGuiEnabled(bool enabled) { m_guiEnabled = enabled; }
  bool IsGuiEnabled() const { return m_guiEnabled; }

  bool IsInFrame() const { return m_inFrame; }
  const std::filesystem::path& dataPath() const { return m_dataPath; }
  const Settings& settings() const { return m_settings; }

  // Live behaviours in creation order (tombstones not counted).
  size_t behaviourCount() const { return m_behaviours.size() - m_tombstones; }

 private:
  friend class Object;
  friend class GameObject;
  friend class Behaviour;
  friend class SceneManager;
  friend class RoutineScheduler;
  friend class Time;

  void Frame(double realDelta);
  void AdvanceTime(double realDelta);
  void RunStarts();
  void RunFixedSteps();
  void RunRenderHooks();
  static void RunRenderObjects();
  void RunPhase(void (Behaviour::*callback)(), FrameCallback which, std::string_view callbackName);
  void ProcessDestroys();
  void CompactBehaviours();
  void Quit();
  // Pause, focus and quit go to every behaviour whose Awake ran.
  template <class Callback>
  void Broadcast(std::string_view callbackName, Callback&& callback);

  // The behaviour list.
  void Register(Behaviour& behaviour);
  void Unregister(Behaviour& behaviour);
  void QueueStart(Behaviour& behaviour);
  void QueueDestroy(Object& object);
  // A listed behaviour's frame-callback set changed from `before` to `after`.
  void CountFrameCallbacks(detail::FrameCallbackSet before, detail::FrameCallbackSet after);

  std::filesystem::path m_dataPath;
  Settings m_settings;
  detail::TimeState m_time;

  std::vector<Behaviour*> m_behaviours;
  size_t m_tombstones = 0;
  // Per frame callback (by bit position): how many listed behaviours have it.
  std::array<size_t, 5> m_frameCallbackUsers{};
  int m_iterating = 0;
  std::vector<Behaviour*> m_pendingStarts;
  std::vector<Behaviour*> m_startBatch;
  std::vector<Ref<Object>> m_destroyQueue;

  std::unique_ptr<RoutineScheduler> m_routines;
  std::unique_ptr<InvokeList> m_invokes;
  std::unique_ptr<SceneManager> m_scenes;

  bool m_inFrame = false;
  bool m_paused = false;
  bool m_quitRequested = false;
  bool m_hasQuit = false;
  bool m_guiEnabled = false;
  bool m_shuttingDown = false;
  int m_exitCode = 0;
};

}  // namespace engine
