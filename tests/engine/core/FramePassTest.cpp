// Which behaviours the per-frame passes visit: only those whose type overrides the callback and that
// have not left the pass, in creation order either way.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CoreTestSupport.h"

namespace {

using engine::FrameCallback;
using test::Journal;

void Note(const engine::Behaviour& behaviour, const char* callback) {
  Journal().push_back(behaviour.name() + "." + callback);
}

// Its one callback is private: the passes must find it all the same.
class LateOnly : public engine::Behaviour {
  ENGINE_COMPONENT(LateOnly)

 private:
  void LateUpdate() override { Note(*this, "LateUpdate"); }
};

class FixedBase : public engine::Behaviour {
  ENGINE_COMPONENT(FixedBase)

 protected:
  void FixedUpdate() override { Note(*this, "FixedUpdate"); }
};

// Overrides nothing itself: it has its base's FixedUpdate.
class FixedHeir : public FixedBase {
  ENGINE_COMPONENT(FixedHeir)
};

// Forwards the way a script-bound behaviour does, and leaves the passes it is told to.
class Forwarder : public engine::Behaviour {
  ENGINE_COMPONENT(Forwarder)

 public:
  void Want(FrameCallback callback, bool wanted) { SetFrameCallbackWanted(callback, wanted); }
  std::function<void(Forwarder&)> onUpdate;

 protected:
  void Update() override {
    Note(*this, "Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Note(*this, "LateUpdate"); }
};

class FramePassTest : public test::CoreTest {
 protected:
  template <class T>
  T* Add(const std::string& name) {
    return engine::GameObject::Create(name)->AddComponent<T>();
  }
  // The journal's per-frame lines of one frame that runs exactly one fixed step.
  std::vector<std::string> Frame() {
    Journal().clear();
    player().RunFrame(0.02f);
    std::vector<std::string> lines;
    for (const auto& line : Journal())
      if (!line.ends_with(".Start")) lines.push_back(line);
    return lines;
  }
};

using Lines = std::vector<std::string>;

TEST_F(FramePassTest, EachTypeHasTheCallbacksItOverridesHoweverDeclared) {
  struct Case {
    const char* type;
    std::function<engine::Behaviour*()> add;
    std::vector<FrameCallback> has;
  };
  const std::vector<Case> cases = {
      {"all four",
       [this] { return Add<test::Probe>("a"); },
       {FrameCallback::FixedUpdate, FrameCallback::Update, FrameCallback::LateUpdate, FrameCallback::OnGUI}},
      {"none", [this] { return Add<test::Host>("b"); }, {}},
      {"a private one", [this] { return Add<LateOnly>("c"); }, {FrameCallback::LateUpdate}},
      {"an inherited one", [this] { return Add<FixedHeir>("d"); }, {FrameCallback::FixedUpdate}},
  };
  const FrameCallback all[] = {FrameCallback::FixedUpdate, FrameCallback::Update, FrameCallback::LateUpdate,
                               FrameCallback::OnGUI};
  for (const Case& c : cases) {
    const engine::Behaviour* behaviour = c.add();
    for (FrameCallback callback : all) {
      const bool expected = std::find(c.has.begin(), c.has.end(), callback) != c.has.end();
      EXPECT_EQ(behaviour->HasFrameCallback(callback), expected)
          << c.type << ", callback bit " << static_cast<int>(callback);
    }
  }
}

TEST_F(FramePassTest, PassesVisitOnlyBehavioursWithTheCallbackInCreationOrder) {
  Add<test::Probe>("A");
  Add<LateOnly>("B");
  Add<test::Host>("C");
  Add<FixedHeir>("D");
  Add<test::Probe>("E");
  player().SetGuiEnabled(true);
  EXPECT_EQ(Frame(), (Lines{"A.FixedUpdate", "D.FixedUpdate", "E.FixedUpdate", "A.Update", "E.Update", "A.LateUpdate",
                            "B.LateUpdate", "E.LateUpdate", "A.OnGUI", "E.OnGUI"}));
}

TEST_F(FramePassTest, ABehaviourLeavesAPassAndTakesItBackInItsPlace) {
  Add<test::Probe>("A");
  Forwarder* forwarder = Add<Forwarder>("F");
  Add<test::Probe>("Z");
  Frame();

  forwarder->Want(FrameCallback::Update, false);
  EXPECT_FALSE(forwarder->HasFrameCallback(FrameCallback::Update));
  EXPECT_EQ(Frame(), (Lines{"A.FixedUpdate", "Z.FixedUpdate", "A.Update", "Z.Update", "A.LateUpdate", "F.LateUpdate",
                            "Z.LateUpdate"}));

  forwarder->Want(FrameCallback::Update, true);
  // Wanting a pass the type has nothing for changes nothing.
  forwarder->Want(FrameCallback::FixedUpdate, true);
  EXPECT_FALSE(forwarder->HasFrameCallback(FrameCallback::FixedUpdate));
  EXPECT_EQ(Frame(), (Lines{"A.FixedUpdate", "Z.FixedUpdate", "A.Update", "F.Update", "Z.Update", "A.LateUpdate",
                            "F.LateUpdate", "Z.LateUpdate"}));
}

TEST_F(FramePassTest, LeavingAPassFromInsideAnEarlierOneTakesEffectThatFrame) {
  Forwarder* forwarder = Add<Forwarder>("F");
  forwarder->onUpdate = [](Forwarder& self) { self.Want(FrameCallback::LateUpdate, false); };
  EXPECT_EQ(Frame(), (Lines{"F.Update"}));
}

// The passes skip whole when nobody has the callback: that count must follow adoption, leaving,
// returning and destruction, or a pass would stay skipped with a behaviour waiting for it.
TEST_F(FramePassTest, APassNobodyHadRunsAgainForTheFirstBehaviourWithIt) {
  Add<test::Host>("H");
  EXPECT_EQ(Frame(), Lines{});

  LateOnly* late = Add<LateOnly>("L1");
  EXPECT_EQ(Frame(), (Lines{"L1.LateUpdate"}));

  // Left, then destroyed: counted out once, not twice.
  Forwarder* forwarder = Add<Forwarder>("F");
  forwarder->Want(FrameCallback::LateUpdate, false);
  engine::Object::DestroyImmediate(forwarder->gameObject());
  engine::Object::DestroyImmediate(late->gameObject());
  EXPECT_EQ(Frame(), Lines{});

  Add<LateOnly>("L2");
  Forwarder* back = Add<Forwarder>("G");
  back->Want(FrameCallback::Update, false);
  EXPECT_EQ(Frame(), (Lines{"L2.LateUpdate", "G.LateUpdate"}));
  back->Want(FrameCallback::Update, true);
  EXPECT_EQ(Frame(), (Lines{"G.Update", "L2.LateUpdate", "G.LateUpdate"}));
}

}  // namespace
