// Shared by the object-model tests: a behaviour that writes every callback it gets to a journal and
// can run a hook inside any of them, so a test can both watch the order and act from inside a callback.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "support/PlayerFixture.h"

namespace test {

// "<label>.<Callback>" lines in the order the engine made the calls.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> lines;
  return lines;
}

class Probe : public engine::Behaviour {
  ENGINE_COMPONENT(Probe)

 public:
  using Hook = std::function<void(Probe&)>;

  // Empty: the object's name.
  std::string label;
  // Run after the callback's journal line, keyed by callback name ("Update", "OnEnable", ...).
  std::map<std::string, Hook> hooks;
  bool recordFrames = true;

  void On(const std::string& callback, Hook hook) { hooks[callback] = std::move(hook); }

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnGUI() override { Note("OnGUI"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override {
    Note(paused ? "OnApplicationPause(true)" : "OnApplicationPause(false)");
  }
  void OnApplicationFocus(bool focused) override {
    Note(focused ? "OnApplicationFocus(true)" : "OnApplicationFocus(false)");
  }
  void OnApplicationQuit() override { Note("OnApplicationQuit"); }

 private:
  void Note(const std::string& callback) {
    Journal().push_back((label.empty() ? name() : label) + "." + callback);
    auto it = hooks.find(callback);
    if (it == hooks.end()) return;
    // A copy: the hook may destroy this probe, and its map with it.
    Hook hook = it->second;
    hook(*this);
  }
};

// A behaviour with no callbacks of its own, to host routines and delayed calls.
class Host : public engine::Behaviour {
  ENGINE_COMPONENT(Host)
};

// The journal without the per-frame lines, for tests about the life rather than the loop.
inline std::vector<std::string> LifeLines() {
  std::vector<std::string> lines;
  for (const auto& line : Journal()) {
    const bool perFrame = line.ends_with(".FixedUpdate") || line.ends_with(".Update") || line.ends_with(".LateUpdate");
    if (!perFrame) lines.push_back(line);
  }
  return lines;
}

// An operation a test completes by hand.
class ManualOperation : public engine::AsyncOperation {
 public:
  void Finish() { Complete(); }
};

class CoreTest : public PlayerFixture {
 protected:
  void SetUp() override {
    Journal().clear();
    PlayerFixture::SetUp();
  }
  void TearDown() override {
    PlayerFixture::TearDown();
    Journal().clear();
  }

  // An inactive object with a probe: hooks can be set before anything wakes up.
  static Probe* MakeProbe(const std::string& name, engine::Transform* parent = nullptr) {
    auto* object = engine::GameObject::Create(name, parent, false);
    return object->AddComponent<Probe>();
  }
};

}  // namespace test
