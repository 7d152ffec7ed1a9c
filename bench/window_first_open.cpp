// Ours: the first UIManager::OpenUI of a window, from a client whose bundles are all closed: the
// manager opens the window's bundle "ui/benchwindow" and its dependency "ui/benchshared", loads the
// 200-object template, instantiates it under the UI camera, binds its script view (requiring the Lua
// module "benchview", OnLoad, OnShow), tells the views and lays the window out. Peer: the engine doing
// the least of that by hand: AssetBundle::LoadFromFile of the same two bundles (same files, offsets
// and no CRC check, as ours), the template loaded from the bundle by its path, Instantiate under the
// same camera, and one raw lua_pcall running the view's module text. Fair: the same files, template
// and objects, one thread; ours also keeps its reference counts, caches and lists and calls the view.
// Each round starts from a fresh client (untimed); both are checked to make the same 200 objects first.
// Goal: at most 1.5x the peer's time.
#include <lua.hpp>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "engine/content/AssetBundle.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/entry/Framework.h"
#include "framework/ui/UIBase.h"
#include "framework/ui/UIManager.h"
#include "support/Ratio.h"
#include "support/WindowContent.h"

namespace {

constexpr const char* kWindow = "W0";

int CountObjects(const engine::Transform* t) {
  int count = 1;
  for (int i = 0; i < t->childCount(); ++i) count += CountObjects(t->GetChild(i));
  return count;
}

// Ours, one first opening on a fresh client; the objects of the window, or 0.
int OpenOnce(benchmark::State* state) {
  int objects = 0;
  {
    bench::Stack stack(0);
    UIBase::specialUiDir["w0"] = "ui/benchwindow";
    if (state) state->ResumeTiming();
    const UIManager::Window opened = stack.ui().OpenUI(kWindow);
    if (state) state->PauseTiming();
    if (opened && opened->GetUIObject()) objects = CountObjects(opened->GetUIObject()->transform());
  }
  bench::ForgetProcessState();
  return objects;
}

const bundlepack::PackedBundle* Packed(const std::string& name) {
  for (const auto& bundle : bench::TheContent().packed().bundles)
    if (bundle.name == name) return &bundle;
  return nullptr;
}

// The peer, one round on a fresh Player; the objects it made, or 0.
int LoadByHand(benchmark::State* state) {
  int objects = 0;
  {
    bench::Stack stack(0);
    engine::Transform* parent = stack.ui().UIParent();
    lua_State* L = LuaManager::Instance().luaEnv->State();
    const bundlepack::PackedBundle* shared = Packed("ui/benchshared");
    const bundlepack::PackedBundle* window = Packed("ui/benchwindow");
    if (state) state->ResumeTiming();
    auto dependency = engine::AssetBundle::LoadFromFile(shared->file, 0, shared->offset);
    auto bundle = engine::AssetBundle::LoadFromFile(window->file, 0, window->offset);
    auto original = bundle ? bundle->LoadAsset<engine::Template>("ui/benchwindow/benchwindow.prefab") : nullptr;
    engine::GameObject* made = original ? engine::Instantiate(*original, parent) : nullptr;
    const bool ran = luaL_loadbuffer(L, bench::kViewModule, std::strlen(bench::kViewModule), "benchview") == LUA_OK &&
                     lua_pcall(L, 0, 1, 0) == LUA_OK;
    if (state) state->PauseTiming();
    lua_settop(L, 0);
    if (made && dependency && ran) objects = CountObjects(made->transform());
    if (made) engine::Object::DestroyImmediate(made);
  }
  bench::ForgetProcessState();
  return objects;
}

void BM_FirstOpenUI(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    if (OpenOnce(&state) == 0) state.SkipWithError("the window did not open");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstOpenUI)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5);

void BM_BundleInstantiatePcall(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    if (LoadByHand(&state) == 0) state.SkipWithError("the peer made no window");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BundleInstantiatePcall)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  RegisterFrameworkComponents();
  const int ours = OpenOnce(nullptr), peer = LoadByHand(nullptr);
  if (ours != peer || ours < 200) {
    std::fprintf(stderr, "window_first_open: ours made %d objects, the peer %d\n", ours, peer);
    return 1;
  }
  return bench::RunWithRatio(argc, argv, "window_first_open", "BM_FirstOpenUI/iterations:20/repeats:5",
                             "BM_BundleInstantiatePcall/iterations:20/repeats:5");
}
