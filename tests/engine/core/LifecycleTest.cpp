// The life of a behaviour: callback order, activation under re-entry, destruction, Refs, exceptions,
// pause and quit.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "CoreTestSupport.h"

namespace test {
namespace {

using engine::GameObject;
using engine::Object;
using engine::Ref;

using Lines = std::vector<std::string>;

// OnEnable and OnDisable of one label must alternate, starting with OnEnable.
::testing::AssertionResult EnableDisableAlternate(const Lines& lines) {
  // Last known state by label. A label seen for the first time starts as false, so an OnDisable
  // that comes before any OnEnable fails.
  std::map<std::string, bool> enabled;
  for (const auto& line : lines) {
    const auto dot = line.rfind('.');
    // Cut at the last dot, because a label may contain dots while a callback name does not.
    const std::string label = line.substr(0, dot), callback = line.substr(dot + 1);
    if (callback == "OnEnable") {
      if (enabled[label]) return ::testing::AssertionFailure() << "OnEnable twice in a row for " << label;
      enabled[label] = true;
    } else if (callback == "OnDisable") {
      if (!enabled[label]) return ::testing::AssertionFailure() << "OnDisable without OnEnable for " << label;
      enabled[label] = false;
    }
  }
  // A label may end enabled; only the alternation is checked.
  return ::testing::AssertionSuccess();
}

// One scenario: run drives a newly started player, and expected is the whole journal it must
// leave, including the marker lines the scenario pushes itself.
struct LifeCase {
  const char* name;
  std::function<void(engine::Player&)> run;
  Lines expected;
};

class BehaviourLifeTest : public CoreTest {};

TEST_F(BehaviourLifeTest, CallbacksComeInLifecycleOrder) {
  const float dt = 0.02f;  // exactly one fixed step a frame
  const std::vector<LifeCase> cases = {
      {"created active",
       [&](engine::Player& player) {
         // The object is active from the start, so Awake and OnEnable run inside AddComponent,
         // before any frame.
         GameObject::Create("P")->AddComponent<Probe>();
         player.RunFrame(dt);
       },
       {"P.Awake", "P.OnEnable", "P.Start", "P.FixedUpdate", "P.Update", "P.LateUpdate"}},
      {"created on an inactive object, then activated",
       [&](engine::Player& player) {
         Probe* probe = MakeProbe("P");
         // Markers like this one fix a moment in the journal: Awake has to come after it, which
         // shows that nothing ran while the object was inactive.
         Journal().push_back("activating");
         probe->gameObject()->SetActive(true);
         player.RunFrame(dt);
       },
       {"activating", "P.Awake", "P.OnEnable", "P.Start", "P.FixedUpdate", "P.Update", "P.LateUpdate"}},
      {"enabled later",
       [&](engine::Player& player) {
         Probe* probe = MakeProbe("P");
         // Disabled before it wakes. Activation still brings Awake, but OnEnable, Start and the
         // frame callbacks wait until it is enabled.
         probe->SetEnabled(false);
         probe->gameObject()->SetActive(true);
         player.RunFrame(dt);
         Journal().push_back("enabling");
         probe->SetEnabled(true);
         player.RunFrame(dt);
       },
       {"P.Awake", "enabling", "P.OnEnable", "P.Start", "P.FixedUpdate", "P.Update", "P.LateUpdate"}},
      {"deactivated",
       [&](engine::Player& player) {
         GameObject::Create("P")->AddComponent<Probe>();
         player.RunFrame(dt);
         GameObject::Find("P")->SetActive(false);
         // This second frame must add nothing after OnDisable.
         player.RunFrame(dt);
       },
       {"P.Awake", "P.OnEnable", "P.Start", "P.FixedUpdate", "P.Update", "P.LateUpdate", "P.OnDisable"}},
      {"destroyed: at the end of the frame",
       [&](engine::Player& player) {
         Probe* probe = GameObject::Create("P")->AddComponent<Probe>();
         // Only a request: the object lives through the next frame, with Start and every pass, and
         // gets OnDisable and OnDestroy at its end. The second frame shows that nothing follows.
         Object::Destroy(probe->gameObject());
         Journal().push_back("requested");
         player.RunFrames(2, dt);
       },
       {"P.Awake", "P.OnEnable", "requested", "P.Start", "P.FixedUpdate", "P.Update", "P.LateUpdate", "P.OnDisable",
        "P.OnDestroy"}},
      {"destroyed inside its own Update",
       [&](engine::Player& player) {
         Probe* probe = MakeProbe("P");
         // The destruction is deferred, so LateUpdate of the same frame still comes.
         probe->On("Update", [](Probe& self) { Object::Destroy(self.gameObject()); });
         probe->gameObject()->SetActive(true);
         player.RunFrames(2, dt);
       },
       {"P.Awake", "P.OnEnable", "P.Start", "P.FixedUpdate", "P.Update", "P.LateUpdate", "P.OnDisable", "P.OnDestroy"}},
      {"destroyed at once inside its own Update",
       [&](engine::Player& player) {
         Probe* probe = MakeProbe("P");
         // Takes effect inside the call, so LateUpdate is skipped. The probe may be gone when this
         // returns, so the hook must not touch self afterwards.
         probe->On("Update", [](Probe& self) { Object::DestroyImmediate(self.gameObject()); });
         probe->gameObject()->SetActive(true);
         player.RunFrames(2, dt);
       },
       {"P.Awake", "P.OnEnable", "P.Start", "P.FixedUpdate", "P.Update", "P.OnDisable", "P.OnDestroy"}},
      {"disabled, then destroyed",
       [&](engine::Player& player) {
         Probe* probe = GameObject::Create("P")->AddComponent<Probe>();
         // OnDisable comes here, and the destruction must not send it a second time.
         probe->SetEnabled(false);
         Object::DestroyImmediate(probe->gameObject());
       },
       {"P.Awake", "P.OnEnable", "P.OnDisable", "P.OnDestroy"}},
      {"never woken, then destroyed",
       [&](engine::Player& player) {
         Probe* probe = MakeProbe("P");
         // A behaviour that never had its Awake gets no OnDestroy either.
         Object::DestroyImmediate(probe->gameObject());
         player.RunFrame(dt);
       },
       {}},
      {"destroyed twice, and again from its own OnDestroy",
       [&](engine::Player& player) {
         Probe* probe = MakeProbe("P");
         // Both calls reach an object that is already being destroyed and must do nothing. The
         // "next" marker, with no line after it, shows that neither was kept for the following
         // frame.
         probe->On("OnDestroy", [](Probe& self) {
           Object::Destroy(self.gameObject());
           Object::DestroyImmediate(self.gameObject());
         });
         probe->gameObject()->SetActive(true);
         Object::Destroy(probe->gameObject());
         Object::Destroy(probe->gameObject());
         player.RunFrame(dt);
         Journal().push_back("next");
         player.RunFrame(dt);
       },
       {"P.Awake", "P.OnEnable", "P.Start", "P.FixedUpdate", "P.Update", "P.LateUpdate", "P.OnDisable", "P.OnDestroy",
        "next"}},
      {"only the component destroyed",
       [&](engine::Player& player) {
         Probe* probe = GameObject::Create("P")->AddComponent<Probe>();
         Object::Destroy(probe);
         player.RunFrames(2, dt);
         // The object must still be found by name and must no longer have its Probe; one journal
         // line reports both.
         Journal().push_back(GameObject::Find("P") && !GameObject::Find("P")->GetComponent<Probe>() ? "object stays"
                                                                                                    : "wrong");
       },
       {"P.Awake", "P.OnEnable", "P.Start", "P.FixedUpdate", "P.Update", "P.LateUpdate", "P.OnDisable", "P.OnDestroy",
        "object stays"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RestartPlayer();
    // Ending a player destroys its objects, and their last callbacks go to the journal, so the
    // clear has to come after the restart.
    Journal().clear();
    c.run(player());
    EXPECT_EQ(Journal(), c.expected);
  }
}

TEST_F(BehaviourLifeTest, TreeWakesParentsFirstAndDiesChildrenFirst) {
  Probe* parent = MakeProbe("Parent");
  // The child is active in itself, but with an inactive parent it does not wake until the parent
  // does.
  MakeProbe("Child", parent->transform())->gameObject()->SetActive(true);
  parent->gameObject()->SetActive(true);
  Object::DestroyImmediate(parent->gameObject());
  // Waking finishes one object before it goes down to the next. Destruction makes two passes, each
  // children first: OnDisable for the whole tree, then OnDestroy.
  EXPECT_EQ(Journal(), (Lines{"Parent.Awake", "Parent.OnEnable", "Child.Awake", "Child.OnEnable", "Child.OnDisable",
                              "Parent.OnDisable", "Child.OnDestroy", "Parent.OnDestroy"}));
}

TEST_F(BehaviourLifeTest, AwakeRunsInsideAddComponentOnlyOnActiveObjects) {
  auto* active = GameObject::Create("Active");
  active->AddComponent<Probe>();
  EXPECT_EQ(Journal(), (Lines{"Active.Awake", "Active.OnEnable"}));
  Journal().clear();
  auto* parent = GameObject::Create("Parent", nullptr, false);
  // Active in itself under an inactive parent, which is the case where AddComponent must hold
  // Awake back.
  auto* child = GameObject::Create("Child", parent->transform());
  child->AddComponent<Probe>();
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(Journal().empty());
  parent->SetActive(true);
  EXPECT_EQ(Journal(), (Lines{"Child.Awake", "Child.OnEnable"}));
}

TEST_F(BehaviourLifeTest, StartRunsBeforeTheFirstFixedUpdateAndUpdateOfALateComer) {
  Probe* spawner = MakeProbe("Spawner");
  spawner->On("Update", [](Probe& self) {
    // Limited to frame 1, or the second frame would create another late comer.
    if (engine::Time::frameCount() == 1) GameObject::Create("Late")->AddComponent<Probe>();
  });
  spawner->gameObject()->SetActive(true);
  player().RunFrames(2, 0.02f);
  // The late comer skips the rest of the frame it was made in, and starts first thing the next.
  EXPECT_EQ(Journal(),
            (Lines{"Spawner.Awake", "Spawner.OnEnable", "Spawner.Start", "Spawner.FixedUpdate", "Spawner.Update",
                   "Late.Awake", "Late.OnEnable", "Spawner.LateUpdate", "Late.Start", "Spawner.FixedUpdate",
                   "Late.FixedUpdate", "Spawner.Update", "Late.Update", "Spawner.LateUpdate", "Late.LateUpdate"}));
}

TEST_F(BehaviourLifeTest, PhasesRunInCreationOrderAndSkipWhatIsDestroyedMeanwhile) {
  Probe* first = MakeProbe("First");
  Probe* second = MakeProbe("Second");
  Probe* third = MakeProbe("Third");
  // Third is destroyed while the Update pass is running and before its turn, so the pass must step
  // over it.
  first->On("Update", [third](Probe&) { Object::DestroyImmediate(third->gameObject()); });
  // Woken in reverse, so the result shows that passes follow creation order and not activation
  // order.
  for (Probe* probe : {third, second, first}) probe->gameObject()->SetActive(true);
  player().RunFrame(0.0f);
  Lines updates;
  for (const auto& line : Journal())
    if (line.ends_with(".Update")) updates.push_back(line);
  EXPECT_EQ(updates, (Lines{"First.Update", "Second.Update"}));
}

// ---- SetActive re-entered from callbacks -----------------------------------------------------------

struct ReentryCase {
  const char* name;
  // Sets hooks on two probes of one object, A added before B, while the object is still inactive.
  std::function<void(Probe& a, Probe& b)> arrange;
  Lines expected;
  // Expected state of the object, both in itself and in the hierarchy, once the outermost
  // SetActive has returned.
  bool activeAtEnd;
};

TEST_F(BehaviourLifeTest, SetActiveReenteredFromCallbacksStaysConsistent) {
  // The cases follow from how far the activation got. If A switches the object off, B does not
  // wake at all. If B does it from OnEnable, both were enabled and both get OnDisable, A first.
  // Switched off in Awake, nobody was enabled, so no OnDisable is owed. A behaviour disabled
  // before it woke still gets Awake, because its object stays active, but no OnEnable.
  const std::vector<ReentryCase> cases = {
      {"OnEnable deactivates its own object",
       [](Probe& a, Probe&) { a.On("OnEnable", [](Probe& self) { self.gameObject()->SetActive(false); }); },
       {"A.Awake", "A.OnEnable", "A.OnDisable"},
       false},
      {"OnEnable deactivates, then reactivates its object",
       [](Probe& a, Probe&) {
         a.On("OnEnable", [](Probe& self) {
           // Cleared first, or the second OnEnable would run this hook again without end. Probe
           // runs a copy of the hook, so emptying the map does not destroy the one that is
           // running.
           self.hooks.clear();
           self.gameObject()->SetActive(false);
           // Two activations are now under way, the outer one and this one. Whichever reaches B,
           // it must wake only once.
           self.gameObject()->SetActive(true);
         });
       },
       {"A.Awake", "A.OnEnable", "A.OnDisable", "A.OnEnable", "B.Awake", "B.OnEnable"},
       true},
      {"OnEnable of the second deactivates the object",
       [](Probe&, Probe& b) { b.On("OnEnable", [](Probe& self) { self.gameObject()->SetActive(false); }); },
       {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.OnDisable", "B.OnDisable"},
       false},
      {"Awake deactivates the object before anyone is enabled",
       [](Probe& a, Probe&) { a.On("Awake", [](Probe& self) { self.gameObject()->SetActive(false); }); },
       {"A.Awake"},
       false},
      {"OnEnable disables the other behaviour before it woke",
       [](Probe& a, Probe& b) { a.On("OnEnable", [&b](Probe&) { b.SetEnabled(false); }); },
       {"A.Awake", "A.OnEnable", "B.Awake"},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // No frame runs in this test, so the objects of earlier cases stay silent and clearing the
    // journal is enough.
    Journal().clear();
    auto* object = GameObject::Create(c.name, nullptr, false);
    Probe* a = object->AddComponent<Probe>();
    Probe* b = object->AddComponent<Probe>();
    // Both probes sit on one object and would otherwise journal under the same name.
    a->label = "A";
    b->label = "B";
    c.arrange(*a, *b);
    object->SetActive(true);
    EXPECT_EQ(Journal(), c.expected);
    // Holds whatever the case expects, so it also catches a wrong sequence written into the table.
    EXPECT_TRUE(EnableDisableAlternate(Journal()));
    EXPECT_EQ(object->activeSelf(), c.activeAtEnd);
    EXPECT_EQ(object->activeInHierarchy(), c.activeAtEnd);
    // Combined with the behaviour's own flag, because the last case leaves B disabled on an active
    // object.
    EXPECT_EQ(a->isActiveAndEnabled(), c.activeAtEnd && a->enabled());
    EXPECT_EQ(b->isActiveAndEnabled(), c.activeAtEnd && b->enabled());
  }
}

TEST_F(BehaviourLifeTest, ChildReactivatingItsParentFromOnDisableLeavesEveryoneEnabled) {
  Probe* parent = MakeProbe("Parent");
  Probe* child = MakeProbe("Child", parent->transform());
  child->gameObject()->SetActive(true);
  parent->gameObject()->SetActive(true);
  child->On("OnDisable", [parent](Probe& self) {
    // Lets the hook act once, so that a later OnDisable does not switch the parent on again.
    self.hooks.clear();
    parent->gameObject()->SetActive(true);
  });
  Journal().clear();
  parent->gameObject()->SetActive(false);
  // Deactivation goes parents first, unlike destruction. The child's OnDisable then activates the
  // tree again, and both get OnEnable. The outer SetActive(false) resumes after that and must not
  // disable anyone on the strength of its outdated request.
  EXPECT_EQ(Journal(), (Lines{"Parent.OnDisable", "Child.OnDisable", "Parent.OnEnable", "Child.OnEnable"}));
  EXPECT_TRUE(parent->isActiveAndEnabled());
  EXPECT_TRUE(child->isActiveAndEnabled());
}

// One scenario in which a callback changes the tree that is being walked, with the journal it must
// leave.
struct TreeChangeCase {
  const char* name;
  std::function<void()> run;
  Lines expected;
  // Number of behaviours the player still holds after one more frame has run.
  size_t behavioursLeft;
};

TEST_F(BehaviourLifeTest, CallbacksMayDestroyOrGrowTheTreeTheyRunIn) {
  const std::vector<TreeChangeCase> cases = {
      {"OnDisable destroys its own object at once",
       [] {
         auto* object = GameObject::Create("O");
         object->AddComponent<Probe>()->label = "A";
         object->AddComponent<Probe>()->label = "B";
         // GetComponent answers the probe added first, so the hook sits on A.
         object->GetComponent<Probe>()->On("OnDisable",
                                           [](Probe& self) { Object::DestroyImmediate(self.gameObject()); });
         Journal().clear();
         // The object is destroyed while its own deactivation is still under way. B has not been
         // told yet and must get OnDisable before either probe gets OnDestroy.
         object->SetActive(false);
       },
       {"A.OnDisable", "B.OnDisable", "A.OnDestroy", "B.OnDestroy"},
       0},
      {"a child's OnDestroy destroys its parent at once",
       [] {
         Probe* parent = MakeProbe("P");
         Probe* child = MakeProbe("C", parent->transform());
         child->gameObject()->SetActive(true);
         parent->gameObject()->SetActive(true);
         // The parent is destroyed while the destruction of its child is unfinished. The child
         // must not get its last callbacks a second time through the parent's tree.
         child->On("OnDestroy", [parent](Probe&) { Object::DestroyImmediate(parent->gameObject()); });
         Journal().clear();
         Object::DestroyImmediate(child->gameObject());
       },
       {"C.OnDisable", "C.OnDestroy", "P.OnDisable", "P.OnDestroy"},
       0},
      {"Awake adds a component, which wakes at once",
       [] {
         Probe* probe = MakeProbe("O");
         probe->On("Awake", [](Probe& self) { self.gameObject()->AddComponent<Host>(); });
         probe->gameObject()->SetActive(true);
         // Host writes nothing to the journal, so its state is asked for and noted here. It must
         // be enabled already, without waiting for a frame.
         Journal().push_back(GameObject::Find("O")->GetComponent<Host>()->isActiveAndEnabled() ? "host enabled" : "no");
       },
       {"O.Awake", "O.OnEnable", "host enabled"},
       2},
      {"Awake destroys its own component at once",
       [] {
         auto* object = GameObject::Create("O", nullptr, false);
         object->SetActive(true);
         Probe* probe = MakeProbe("Q", object->transform());
         // Awake has run but OnEnable has not, so OnDestroy comes without an OnDisable. The
         // activation that called Awake then has to stop for this component.
         probe->On("Awake", [](Probe& self) { Object::DestroyImmediate(&self); });
         probe->gameObject()->SetActive(true);
         Journal().push_back(GameObject::Find("Q")->GetComponent<Probe>() ? "still there" : "gone");
         // The object outlived its component and can take a new one. The new probe has no hooks,
         // so it wakes in the ordinary way.
         Journal().push_back(GameObject::Find("Q")->AddComponent<Probe>() ? "added again" : "no");
       },
       {"Q.Awake", "Q.OnDestroy", "gone", "Q.Awake", "Q.OnEnable", "added again"},
       1},
      {"OnDestroy creates an object under its dying parent",
       [] {
         Probe* probe = GameObject::Create("O")->AddComponent<Probe>();
         probe->On("OnDestroy", [](Probe& self) {
           // Create must answer null for a parent that is being destroyed, since the new object
           // would have no living tree to belong to.
           Journal().push_back(GameObject::Create("Late", self.transform()) ? "created" : "refused");
         });
         Object::DestroyImmediate(probe->gameObject());
       },
       {"O.Awake", "O.OnEnable", "O.OnDisable", "O.OnDestroy", "refused"},
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RestartPlayer();
    Journal().clear();
    c.run();
    EXPECT_EQ(Journal(), c.expected);
    // Comes after the journal check because surviving probes add lines of their own in this frame.
    // It also shows that the player can still run after the change.
    player().RunFrame(0.02f);
    EXPECT_EQ(player().behaviourCount(), c.behavioursLeft);
  }
}

// ---- Refs ------------------------------------------------------------------------------------------

class TestAsset : public engine::Object {
 public:
  TestAsset() : Object("asset") {}
  // Ends the object's life but not its memory, which the shared_ptr still holds. A test can so
  // look at a Ref whose target is dead and still allocated.
  void Kill() { MarkDead(); }
};

TEST_F(BehaviourLifeTest, RefAnswersUntilTheEndOfTheFrameAfterDestroy) {
  auto* object = GameObject::Create("Doomed");
  Ref<Probe> probe = object->AddComponent<Probe>();
  Ref<GameObject> ref = object;
  Object::Destroy(object);
  // Destroy has only been requested, so the object and its component both still answer.
  EXPECT_TRUE(ref);
  EXPECT_TRUE(probe);
  player().RunFrame(0.02f);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(probe);
  EXPECT_EQ(ref, nullptr);
  EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(BehaviourLifeTest, RefReadsNullAtOnceAfterDestroyImmediate) {
  auto* object = GameObject::Create("Doomed");
  auto* child = GameObject::Create("Child", object->transform());
  Ref<GameObject> ref = object, childRef = child;
  // Goes through Ref<Probe> to a Ref of its base class, so that a converted ref is seen to go null
  // too.
  Ref<engine::Behaviour> behaviour = Ref<Probe>(object->AddComponent<Probe>());
  Ref<engine::Transform> transform = object->transform();
  // Takes the child, the component and the Transform along, and each of their refs must read null
  // without a frame.
  Object::DestroyImmediate(object);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(behaviour);
  EXPECT_FALSE(transform);
  EXPECT_EQ(ref, childRef);  // every dead ref is null
}

TEST_F(BehaviourLifeTest, RefsToOneObjectCompareEqualThroughAnyBase) {
  Probe* probe = GameObject::Create("P")->AddComponent<Probe>();
  Ref<Probe> derived = probe;
  Ref<engine::Behaviour> base = derived;
  Ref<engine::Object> root = Ref<engine::Object>::From(probe);
  EXPECT_EQ(base, derived);
  EXPECT_EQ(root, derived);
  // As checks the real type of the target: Probe gives the same pointer back, while Host gives a
  // null ref.
  EXPECT_EQ(root.As<Probe>().Get(), probe);
  EXPECT_FALSE(root.As<Host>());
  // An object and its component are two Objects, so refs to them differ even when both are held
  // through the base.
  EXPECT_NE(Ref<engine::Object>(probe->gameObject()), root);
}

TEST_F(BehaviourLifeTest, RefToADeadAssetReadsNullWhileTheAssetLives) {
  auto asset = std::make_shared<TestAsset>();
  Ref<TestAsset> ref = asset;
  asset->Kill();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(asset->IsAlive());
  Ref<TestAsset> late = asset;  // taken after death
  EXPECT_FALSE(late);

  auto other = std::make_shared<TestAsset>();
  Ref<engine::Object> otherRef = other;
  // Destroy is deferred for an asset just as it is for a game object. When it takes effect only
  // the ref goes null, while the shared_ptr keeps the memory.
  Object::Destroy(other.get());
  EXPECT_TRUE(otherRef);
  player().RunFrame(0.02f);
  EXPECT_FALSE(otherRef);
}

TEST_F(BehaviourLifeTest, InstanceIdsAreUniqueAndIncreasing) {
  auto* a = GameObject::Create("A");
  auto* b = GameObject::Create("B");
  // A game object takes its id before its own Transform does, and both come before those of the
  // next object.
  EXPECT_LT(a->GetInstanceID(), a->transform()->GetInstanceID());
  EXPECT_LT(a->transform()->GetInstanceID(), b->GetInstanceID());
}

// ---- Exceptions ------------------------------------------------------------------------------------

TEST_F(BehaviourLifeTest, ExceptionEndsOnlyTheCallbackAndNamesTypeAndCallback) {
  const std::vector<std::string> callbacks = {"Awake",  "OnEnable",   "Start",     "FixedUpdate",
                                              "Update", "LateUpdate", "OnDisable", "OnDestroy"};
  for (const auto& callback : callbacks) {
    SCOPED_TRACE(callback);
    RestartPlayer();
    Journal().clear();
    // The log is cleared along with the journal, so that the count below covers this round alone.
    log().Clear();
    Probe* thrower = MakeProbe("Thrower");
    thrower->On(callback, [](Probe&) { throw std::runtime_error("boom"); });
    // Created after the thrower, so its turn comes later in every pass. A pass abandoned at the
    // exception would leave it out.
    Probe* bystander = MakeProbe("Bystander");
    thrower->gameObject()->SetActive(true);
    bystander->gameObject()->SetActive(true);
    // Exactly one fixed step, so each of the frame callbacks throws once and the error count can
    // be 1.
    player().RunFrame(0.02f);
    // Brings on OnDisable and OnDestroy, which the last two rounds need in order to throw.
    Object::DestroyImmediate(thrower->gameObject());
    // The message carries the type name Probe, not the object's name Thrower.
    EXPECT_EQ(log().Count(engine::LogType::Error, "Exception in Probe." + callback + ": boom"), 1u);
    // The thrower's life goes on past the failed callback; the bystander's is untouched.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Thrower.OnDestroy"), 1);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Bystander.Update"), 1);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Bystander.LateUpdate"), 1);
  }
}

// ---- Pause and quit --------------------------------------------------------------------------------

TEST_F(BehaviourLifeTest, PauseAndResumeReachEveryBehaviourAndPauseSkipsFrames) {
  GameObject::Create("A")->AddComponent<Probe>();
  Probe* disabled = GameObject::Create("B")->AddComponent<Probe>();
  // Disabled behaviours get no frame callbacks but must still hear about pause and focus, so B
  // appears below.
  disabled->SetEnabled(false);
  player().RunFrame(0.02f);
  Journal().clear();
  const int frame = engine::Time::frameCount();
  const double real = engine::Time::realtimeSinceStartupAsDouble();

  player().Pause();
  // Paused frames add to real time, 3 x 0.5 = 1.5 s, but run no callbacks and do not count as
  // frames.
  player().RunFrames(3, 0.5f);
  EXPECT_EQ(engine::Time::frameCount(), frame);
  EXPECT_NEAR(engine::Time::realtimeSinceStartupAsDouble(), real + 1.5, 1e-6);
  player().Resume();
  // Focus goes before the pause and comes back after the resume, so the second half mirrors the
  // first. Each message reaches every behaviour before the next one is sent.
  EXPECT_EQ(Journal(),
            (Lines{"A.OnApplicationFocus(false)", "B.OnApplicationFocus(false)", "A.OnApplicationPause(true)",
                   "B.OnApplicationPause(true)", "A.OnApplicationPause(false)", "B.OnApplicationPause(false)",
                   "A.OnApplicationFocus(true)", "B.OnApplicationFocus(true)"}));
  player().RunFrame(0.02f);
  EXPECT_EQ(engine::Time::frameCount(), frame + 1);
}

TEST_F(BehaviourLifeTest, QuitRequestedInAFrameArrivesAtItsEnd) {
  Probe* probe = MakeProbe("P");
  probe->On("Update", [](Probe&) { engine::Player::Current()->RequestQuit(); });
  probe->gameObject()->SetActive(true);
  player().RunFrame(0.02f);
  EXPECT_TRUE(player().HasQuit());
  EXPECT_EQ(LifeLines(), (Lines{"P.Awake", "P.OnEnable", "P.Start", "P.OnApplicationQuit"}));
  // The line before OnApplicationQuit is LateUpdate: the frame in which quit was requested is
  // finished first.
  EXPECT_EQ(Journal()[Journal().size() - 2], "P.LateUpdate");
  const int frame = engine::Time::frameCount();
  // After the quit, further frames are ignored and the count stays put.
  player().RunFrames(2, 0.02f);
  EXPECT_EQ(engine::Time::frameCount(), frame);
}

TEST_F(BehaviourLifeTest, QuitOutsideAFrameArrivesAtOnceAndPlayerEndDestroysEverything) {
  GameObject::Create("P")->AddComponent<Probe>();
  player().RequestQuit();
  EXPECT_TRUE(player().HasQuit());
  // The second request must not send OnApplicationQuit again.
  player().RequestQuit();
  StopPlayer();
  // There is no Start line, because no frame ever ran.
  EXPECT_EQ(Journal(), (Lines{"P.Awake", "P.OnEnable", "P.OnApplicationQuit", "P.OnDisable", "P.OnDestroy"}));
}

// ---- GameObject ----------------------------------------------------------------------------------

TEST_F(BehaviourLifeTest, ComponentsAreFoundByTypeBaseAndName) {
  // Has covers a run in which Probe was already registered before this test.
  ASSERT_TRUE(engine::ComponentFactory::Register<Probe>() || engine::ComponentFactory::Has("Probe"));
  auto* root = GameObject::Create("Root");
  auto* hidden = GameObject::Create("Hidden", root->transform(), false);
  Probe* hiddenProbe = hidden->AddComponent<Probe>();
  auto* byName = root->AddComponent("Probe");
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(byName->GetTypeName(), "Probe");
  EXPECT_EQ(byName->gameObject(), root);
  EXPECT_EQ(root->GetComponent<engine::Behaviour>(), byName);
  EXPECT_EQ(root->GetComponent("Probe"), byName);
  EXPECT_EQ(root->GetComponentsInChildren<Probe>().size(), 1u);
  // The argument lets inactive objects in: without it only the root's own probe counts, with it
  // the one on Hidden as well.
  EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 2u);
  // The inactive start is passed over, not the whole walk.
  EXPECT_EQ(hidden->GetComponentInParent<Probe>(), byName);
  // With inactive objects let in, the search ends at the object it starts from.
  EXPECT_EQ(hidden->GetComponentInParent<Probe>(true), hiddenProbe);
  // The Transform is made with the object, so it holds the first place among the components.
  EXPECT_EQ(root->GetComponentAt(0), root->transform());

  EXPECT_EQ(root->AddComponent("NoSuchType"), nullptr);
  EXPECT_EQ(ErrorCount("'NoSuchType'"), 1u);
  // An object has one Transform from the start, and a second is refused with null.
  EXPECT_EQ(root->AddComponent("Transform"), nullptr);
  Ref<engine::Transform> transform = root->transform();
  Object::Destroy(root->transform());
  Object::DestroyImmediate(root->transform());
  EXPECT_EQ(ErrorCount("cannot be destroyed on its own"), 2u);
  // Gives a wrongly accepted deferred request the chance to take effect before the ref is checked.
  player().RunFrame(0.02f);
  EXPECT_TRUE(transform);
}

TEST_F(BehaviourLifeTest, FindSeesOnlyActiveObjectsByNamePathAndTag) {
  auto* world = GameObject::Create("World");
  auto* hand = GameObject::Create("Hand", world->transform());
  auto* finger = GameObject::Create("Finger", hand->transform());
  auto* sleeper = GameObject::Create("Sleeper", world->transform(), false);
  finger->SetTag("Player");
  // Same tag as Finger but inactive, so the searches by tag must pass it over.
  sleeper->SetTag("Player");
  EXPECT_EQ(GameObject::Find("Finger"), finger);
  EXPECT_EQ(GameObject::Find("Hand/Finger"), finger);
  EXPECT_EQ(GameObject::Find("/World/Hand/Finger"), finger);
  // A leading slash ties the path to a root object, and Hand is not one. Without the slash a path
  // may start at any depth.
  EXPECT_EQ(GameObject::Find("/Hand/Finger"), nullptr);
  // Each step of a path must be a direct child; Finger is two levels below World.
  EXPECT_EQ(GameObject::Find("World/Finger"), nullptr);
  EXPECT_EQ(GameObject::Find("Sleeper"), nullptr);
  EXPECT_EQ(GameObject::FindWithTag("Player"), finger);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 1u);
  EXPECT_TRUE(finger->CompareTag("Player"));
  EXPECT_EQ(world->tag(), "Untagged");
}

// What the engine makes for itself, hidden from the hierarchy, is not found by name or tag, nor is what
// lies under it; the other flags change nothing.
TEST_F(BehaviourLifeTest, FindLeavesOutObjectsHiddenFromTheHierarchyWithTheirTrees) {
  struct Case {
    engine::HideFlags flags;
    bool found;
  } cases[] = {
      {engine::HideFlags::None, true},
      {engine::HideFlags::HideInHierarchy, false},
      {engine::HideFlags::HideAndDontSave, false},
      {engine::HideFlags::DontSave, true},
      {engine::HideFlags::HideInInspector, true},
  };
  for (const Case& c : cases) {
    auto* hidden = GameObject::Create("Hidden");
    auto* child = GameObject::Create("Child", hidden->transform());
    hidden->SetTag("Player");
    child->SetTag("Player");
    // Only the parent is flagged. The child's own flags stay as they were, so what happens to it
    // shows that the whole subtree is covered.
    hidden->hideFlags = c.flags;
    const int flags = static_cast<int>(c.flags);
    EXPECT_EQ(GameObject::Find("Hidden") == hidden, c.found) << flags;
    EXPECT_EQ(GameObject::Find("Hidden/Child") == child, c.found) << flags;
    EXPECT_EQ(GameObject::Find("Child") == child, c.found) << flags;
    EXPECT_EQ(GameObject::FindWithTag("Player") == hidden, c.found) << flags;
    // Parent and child both carry the tag, hence two or none.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), c.found ? 2u : 0u) << flags;
    // A visible object of the same name is found past the hidden one.
    auto* visible = GameObject::Create("Hidden");
    // When both objects can be found, the one created first is the answer.
    EXPECT_EQ(GameObject::Find("Hidden"), c.found ? hidden : visible) << flags;
    // Takes the child along at once, so neither the names nor the tag reach the next case.
    Object::DestroyImmediate(hidden);
    Object::DestroyImmediate(visible);
  }
}

TEST_F(BehaviourLifeTest, LayerOutsideRangeIsAnErrorAndIgnored) {
  auto* object = GameObject::Create("O");
  object->SetLayer(8);
  // The nearest values outside the range on either side. Each must log an error and leave layer 8
  // in place.
  for (int bad : {-1, 32}) {
    object->SetLayer(bad);
    EXPECT_EQ(object->layer(), 8);
  }
  EXPECT_EQ(ErrorCount("outside 0..31"), 2u);
}

// Records what gameObject() answers while the constructor is still running.
class Curious : public engine::Behaviour {
  ENGINE_COMPONENT(Curious)

 public:
  // With no object yet, seen stays empty, so the test would fail on the comparison and not on a
  // null pointer.
  Curious() : seen(gameObject() ? gameObject()->name() : "") {}
  std::string seen;
};

TEST_F(BehaviourLifeTest, ComponentConstructorAlreadySeesItsObject) {
  EXPECT_EQ(GameObject::Create("Owner")->AddComponent<Curious>()->seen, "Owner");
}

}  // namespace
}  // namespace test
