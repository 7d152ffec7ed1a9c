// A steady game frame's memory: 1,000 objects (a tree of plain objects with components), 500 script
// behaviours with Update and LateUpdate, 200 routines waiting frame by frame and on time, and 100
// repeating timers stepped by the timer service each frame, run for 10,000 frames of 1/45 s. Ours:
// the resident set at frame 10,000; peer: the resident set of the same process at frame 1,000, once
// every pool, list and cache has reached its size. A frame that keeps anything grows the figure.
// Also printed: heap allocations per steady frame (operator new calls over frames 1,001 to 10,000,
// counted by this program's own operator new). Goal: at most 1.02x the resident set at frame 1,000.
#include <unistd.h>

#include <any>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/lua/Lua.h"
#include "engine/render/Renderer.h"
#include "framework/core/TimeTask.h"
#include "framework/entry/Framework.h"
#include "framework/scripting/LuaBehaviourBase.h"
#include "support/TempDataFolder.h"

// The counting operator new hands out malloc's memory and the replaced deletes free it; g++ sees the
// pair only halfway once it inlines them and takes it for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kObjects = 1000;
constexpr int kScripted = 500;
constexpr int kRoutines = 200;
constexpr int kTimers = 100;
constexpr int kFrames = 10000;
constexpr int kSettledFrame = 1000;
constexpr float kFrame = 1.0f / 45.0f;

constexpr const char* kFactory = R"(
  calls = 0
  return function(i)
    local module = { x = i, history = { 0, 0, 0, 0 }, ticks = 0 }
    function module.Update(self, gameObject) self.x = self.x + 1 end
    function module.LateUpdate(self, gameObject)
      calls = calls + 1
      self.ticks = self.ticks + 1
      self.history[self.ticks % 4 + 1] = self.x
    end
    return module
  end
)";

long g_work = 0;

// Steps the timer service each frame, as Game::Update does first.
class TimerPump : public engine::Behaviour {
  ENGINE_COMPONENT(TimerPump)
 protected:
  void Update() override { TimeTaskManager::Instance().Update(); }
};

class RoutineHost : public engine::Behaviour {
  ENGINE_COMPONENT(RoutineHost)
 public:
  static engine::Routine EveryFrame() {
    for (;;) {
      ++g_work;
      co_await engine::NextFrame{};
    }
  }
  static engine::Routine Sometimes(float seconds) {
    for (;;) {
      ++g_work;
      co_await engine::WaitForSeconds{seconds};
    }
  }
};

long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

}  // namespace

int main() {
  RegisterFrameworkComponents();
  bench::TempDataFolder data;
  engine::Player player(data.PlayerOptions());
  engine::lua::LuaEnv env;
  {
    // A tree of plain objects, ten to a holder, some with a renderer.
    engine::GameObject* holder = nullptr;
    for (int i = 0; i < kObjects; ++i) {
      if (i % 10 == 0) holder = engine::GameObject::Create("holder");
      engine::GameObject* object = engine::GameObject::Create("object", holder->transform());
      if (i % 3 == 0) object->AddComponent<engine::MeshRenderer>();
    }
    auto factory = env.DoString(kFactory).at(0).As<engine::lua::Function<engine::lua::Table(int)>>();
    for (int i = 0; i < kScripted; ++i) {
      engine::GameObject* object = engine::GameObject::Create("scripted", nullptr, false);
      object->AddComponent<LuaBehaviourBase>()->SetModule(factory(i));
      object->SetActive(true);
    }
    auto* host = engine::GameObject::Create("routines")->AddComponent<RoutineHost>();
    for (int i = 0; i < kRoutines; ++i)
      host->StartCoroutine(i % 2 == 0 ? RoutineHost::EveryFrame() : RoutineHost::Sometimes(0.1f * (1 + i % 5)));
    engine::GameObject::Create("timers")->AddComponent<TimerPump>();
    for (int i = 0; i < kTimers; ++i)
      TimeTaskManager::Instance().AddTask([](std::any) { ++g_work; }, 0.0f, kFrame * static_cast<float>(1 + i % 7),
                                          std::any{}, false);
  }
  for (int frame = 1; frame <= kSettledFrame; ++frame) player.RunFrame(kFrame);
  const long settled = ResidentBytes();
  const long allocationsBefore = g_allocations.load();
  for (int frame = kSettledFrame + 1; frame <= kFrames; ++frame) player.RunFrame(kFrame);
  const double perFrame =
      static_cast<double>(g_allocations.load() - allocationsBefore) / static_cast<double>(kFrames - kSettledFrame);
  const long steady = ResidentBytes();
  if (env.Get<long>("calls") != static_cast<long>(kScripted) * kFrames) {
    std::fprintf(stderr, "frame_memory_steady: the script behaviours did not run every frame\n");
    return 1;
  }
  LuaBehaviourBase::DisposeAll();
  std::printf("frame_memory_steady: resident %.1f MB at frame %d, %.1f MB at frame %d\n", settled / 1048576.0,
              kSettledFrame, steady / 1048576.0, kFrames);
  std::printf("frame_memory_steady: %.2f heap allocations per steady frame (%d script behaviours)\n", perFrame,
              kScripted);
  std::printf("frame_memory_steady: %.3f\n", static_cast<double>(steady) / static_cast<double>(settled));
  return 0;
}
