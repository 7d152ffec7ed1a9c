// Shared by the content tests: component types covering every authored field kind, a behaviour that
// journals its callbacks together with what it saw of its fields, a resolver serving test assets,
// and a fixture with a running Player and those types registered.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/AssetResolver.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Core.h"
#include "support/PlayerFixture.h"

namespace content_test {

enum class Mode { Walk, Run, Swim };

// An asset of a type of its own, as textures will be.
class TestTexture : public engine::Object {
 public:
  static constexpr std::string_view AssetTypeName = "Texture2D";
  explicit TestTexture(std::string name) : engine::Object(std::move(name)) {}
};

// Another asset type, to check that a field refuses an asset of the wrong type.
class TestClip : public engine::Object {
 public:
  static constexpr std::string_view AssetTypeName = "AudioClip";
  explicit TestClip(std::string name) : engine::Object(std::move(name)) {}
};

// "<label>.<Callback>" lines in the order the engine made the calls.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> lines;
  return lines;
}

// Journals its life, and at Awake what its fields held then, so tests can tell whether content was
// in place before any callback ran. Counts live instances, so tests can tell that rollback freed them.
class Recorder : public engine::Behaviour {
  ENGINE_COMPONENT(Recorder)

 public:
  Recorder() { ++Alive(); }
  ~Recorder() override { --Alive(); }
  static int& Alive() {
    static int count = 0;
    return count;
  }

  std::string label;
  int value = 0;
  engine::Ref<engine::GameObject> partner;
  engine::Ref<Recorder> peer;

  // What Awake saw.
  int valueAtAwake = -1;
  std::string partnerAtAwake;
  int peerValueAtAwake = -1;

 protected:
  void Awake() override {
    valueAtAwake = value;
    partnerAtAwake = partner ? partner->name() : "<none>";
    peerValueAtAwake = peer ? peer->value : -1;
    Note("Awake");
  }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* callback) { Journal().push_back((label.empty() ? name() : label) + "." + callback); }
};

// Every kind of authored field, public, registered with chained Field calls.
class AllTypes : public engine::Behaviour {
  ENGINE_COMPONENT(AllTypes)

 public:
  bool flag = false;
  int count = 7;
  std::uint8_t small = 0;
  std::int64_t big = 0;
  float speed = 1.0f;
  double precise = 0.0;
  std::string label = "default";
  engine::Vector2 v2;
  engine::Vector3 v3;
  engine::Vector4 v4;
  engine::Quaternion turn;
  engine::Color tint = engine::Color::white;
  engine::AnimationCurve curve;
  Mode mode = Mode::Walk;
  std::vector<Mode> modes;
  std::vector<float> weights;
  std::vector<engine::Vector3> path;
  std::vector<std::string> names;
  std::vector<bool> switches;
  engine::Ref<engine::GameObject> target;
  engine::Ref<Recorder> recorder;
  engine::Ref<engine::Transform> anchor;
  engine::Ref<engine::Behaviour> anyBehaviour;
  std::vector<engine::Ref<engine::GameObject>> targets;
  std::shared_ptr<TestTexture> icon;
  std::vector<std::shared_ptr<TestTexture>> icons;
  std::shared_ptr<engine::Template> prefab;
};

// Private fields, registered from inside through Reflect.
class Secretive : public engine::Behaviour {
  ENGINE_COMPONENT(Secretive)

 public:
  float speed() const { return m_speed; }
  Mode mode() const { return m_mode; }

  static void Reflect(engine::ComponentRegistry::Builder<Secretive>& type) {
    type.Field("speed", &Secretive::m_speed)
        .Field("mode", &Secretive::m_mode, {{"Walk", Mode::Walk}, {"Run", Mode::Run}});
  }

 private:
  float m_speed = 0.0f;
  Mode m_mode = Mode::Walk;
};

// Throws from its constructor while armed: a failure half-way through building a tree.
class Exploding : public engine::Component {
  ENGINE_COMPONENT(Exploding)

 public:
  Exploding() {
    if (Armed()) throw std::runtime_error("boom");
  }
  static bool& Armed() {
    static bool armed = false;
    return armed;
  }
};

// A component type nobody registers with ComponentRegistry (cloning it must fail).
class Unregistered : public engine::Behaviour {
  ENGINE_COMPONENT(Unregistered)
};

void RegisterTestComponents();

// Serves assets by path and remembers what it was asked for.
class MapResolver : public engine::AssetResolver {
 public:
  std::map<std::string, std::shared_ptr<engine::Object>, std::less<>> assets;
  std::vector<std::string> requests;

  std::shared_ptr<engine::Object> Resolve(std::string_view path, std::string_view wantedType) override {
    requests.push_back(std::string(path) + " as " + std::string(wantedType));
    if (path == "throws") throw std::runtime_error("the bundle is corrupt");
    auto it = assets.find(path);
    return it == assets.end() ? nullptr : it->second;
  }
};

class ContentFixture : public test::PlayerFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Parses `text` as the template "T.json" with the fixture's resolver.
  std::shared_ptr<engine::Template> Load(std::string_view text) const;
  // The message of the ContentError that loading `text` throws; empty (and a test failure) when none.
  std::string LoadError(std::string_view text) const;
  // Parses and instantiates `text`, failing the test on any error.
  engine::GameObject* Make(std::string_view text, engine::Transform* parent = nullptr, bool worldSpace = false);

  size_t RootCount() const { return engine::SceneManager::GetActiveScene().rootCount(); }

  mutable MapResolver m_resolver;
};

}  // namespace content_test
