// Routines: each kind of wait, nesting, death with the host, stopping and exceptions.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CoreTestSupport.h"

namespace test {
namespace {

using engine::GameObject;
using engine::Object;
using engine::Routine;
using engine::Time;

// Notes where in the frame a routine resumed: the journal line before "R" tells the phase.
void Mark(const std::string& what) { Journal().push_back(what + "@" + std::to_string(Time::frameCount())); }

// Counts destructions, so a test can see a routine's locals die.
struct Sentinel {
  // Shared with the test, so the count can still be read after the coroutine frame holding this
  // object is gone.
  std::shared_ptr<int> deaths;
  ~Sentinel() {
    if (deaths) ++*deaths;
  }
};

// The five waits below share one signature without parameters, so that the table of cases can
// point at them. Each marks "R" once, right after its single wait.
Routine WaitNextFrame() {
  co_await engine::NextFrame{};
  Mark("R");
}
Routine WaitSeconds() {
  co_await engine::WaitForSeconds{0.5f};
  Mark("R");
}
Routine WaitRealtime() {
  co_await engine::WaitForSecondsRealtime{0.5f};
  Mark("R");
}
Routine WaitEndOfFrame() {
  co_await engine::WaitForEndOfFrame{};
  Mark("R");
}
Routine WaitFixedUpdate() {
  co_await engine::WaitForFixedUpdate{};
  Mark("R");
}

struct WaitCase {
  const char* name;
  // A function rather than a ready Routine, so that each case makes its routine after the player
  // has been restarted.
  Routine (*routine)();
  // Counted from a start in frame 0. A 0.5 s wait takes 0.5 / 0.05 = 10 frames in scaled time and
  // 0.5 / 0.1 = 5 in real time.
  int resumeFrame;
  const char* afterLine;  // the line journalled just before the routine resumed
};

class RoutineTest : public CoreTest {
 protected:
  Host* MakeHost(const std::string& name = "H") { return GameObject::Create(name)->AddComponent<Host>(); }
};

TEST_F(RoutineTest, EachWaitResumesInItsPhaseAndFrame) {
  // Time scale 0.5 at 0.1 s a frame: 0.05 s of scaled and 0.1 s of real time pass each frame.
  const std::vector<WaitCase> cases = {
      {"NextFrame", WaitNextFrame, 1, "P.Update"},
      {"WaitForSeconds is scaled", WaitSeconds, 10, "P.Update"},
      {"WaitForSecondsRealtime is not", WaitRealtime, 5, "P.Update"},
      {"WaitForEndOfFrame", WaitEndOfFrame, 1, "P.LateUpdate"},
      {"WaitForFixedUpdate", WaitFixedUpdate, 1, "P.FixedUpdate"},
  };
  // The player restarts for each case, because the expected frame numbers count from 0. The probe
  // "P" journals its own callbacks, and the line just before the mark shows which phase the
  // routine resumed in.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RestartPlayer();
    Time::SetTimeScale(0.5f);
    // Equals the scaled time of one frame, 0.5 * 0.1 s, so a fixed update already falls in frame
    // 1, where the last case expects it.
    Time::SetFixedDeltaTime(0.05f);
    GameObject::Create("P")->AddComponent<Probe>();
    Journal().clear();
    MakeHost()->StartCoroutine(c.routine());
    player().RunFrames(12, 0.1f);
    const std::string resumed = "R@" + std::to_string(c.resumeFrame);
    auto it = std::find(Journal().begin(), Journal().end(), resumed);
    ASSERT_NE(it, Journal().end()) << "never resumed in frame " << c.resumeFrame;
    // Guards the it - 1 below, which needs a line ahead of the mark.
    ASSERT_NE(it, Journal().begin());
    EXPECT_EQ(*(it - 1), c.afterLine);
    // Matches the mark in any frame, so a second resume at another time would also be caught.
    EXPECT_EQ(std::count_if(Journal().begin(), Journal().end(), [](const auto& l) { return l.starts_with("R@"); }), 1);
  }
}

// Started in frame f with 2 steps, it marks step@f, step@f+1 and done@f+2. The first mark comes
// from within StartCoroutine, before any wait.
Routine StepsEachFrame(int steps) {
  for (int i = 0; i < steps; ++i) {
    Mark("step");
    co_await engine::NextFrame{};
  }
  Mark("done");
}

TEST_F(RoutineTest, StartCoroutineStepsOnceAtOnceAndNextFrameWaitsAFullFrame) {
  Probe* starter = MakeProbe("S");
  // The handler is set before the object is activated, so it is in place for the first Update.
  starter->On("Update", [](Probe& self) {
    if (Time::frameCount() == 1) self.StartCoroutine(StepsEachFrame(2));
  });
  starter->gameObject()->SetActive(true);
  player().RunFrames(4, 0.1f);
  // Started in frame 1's Update: it must not resume in frame 1's own routine pass.
  const std::vector<std::string> expected = {"step@1", "step@2", "done@3"};
  // The journal may also hold the probe's own lines; only marks carry an '@'. Had the routine
  // resumed in the frame that started it, they would read step@1, step@1, done@2.
  std::vector<std::string> marks;
  for (const auto& line : Journal())
    if (line.find('@') != std::string::npos) marks.push_back(line);
  EXPECT_EQ(marks, expected);
}

// The pointer is taken by value, so the coroutine frame keeps its own share of the operation while
// it is suspended.
Routine AwaitOperation(std::shared_ptr<ManualOperation> operation) {
  Mark("before");
  co_await operation;
  Mark("after");
}

TEST_F(RoutineTest, AsyncOperationResumesInTheNextRoutinePassNotInsideItsCompleter) {
  auto operation = std::make_shared<ManualOperation>();
  MakeHost()->StartCoroutine(AwaitOperation(operation));
  player().RunFrames(2, 0.1f);
  operation->Finish();
  // Finish has returned and nothing new is journalled: completing the operation does not run the
  // waiting routine. Frame 3 does that.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"before@0"}));
  player().RunFrame(0.1f);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"before@0", "after@3"}));

  Journal().clear();
  auto done = std::make_shared<ManualOperation>();
  done->Finish();
  MakeHost("H2")->StartCoroutine(AwaitOperation(done));
  EXPECT_EQ(Journal(), (std::vector<std::string>{"before@3", "after@3"}));  // a done operation does not suspend
}

// The throw comes after a suspension, so it happens in a later frame while the parent is waiting,
// not inside the first StartCoroutine call.
Routine Child(std::shared_ptr<int> deaths, bool fail) {
  Sentinel local{deaths};
  Mark("child.begin");
  co_await engine::NextFrame{};
  if (fail) throw std::runtime_error("boom");
  Mark("child.end");
}

// Has a Sentinel of its own beside the child's, so a count of 2 means that both frames were
// destroyed.
Routine Parent(std::shared_ptr<int> deaths, bool fail) {
  Sentinel local{deaths};
  Mark("parent.begin");
  co_await Child(deaths, fail);
  Mark("parent.after");
  co_await engine::NextFrame{};
  Mark("parent.end");
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndThenTheParentResumesRightAfter) {
  auto deaths = std::make_shared<int>(0);
  MakeHost()->StartCoroutine(Parent(deaths, false));
  player().RunFrames(3, 0.1f);
  // child.end and parent.after share frame 1: returning from a nested routine costs no extra
  // frame. The parent's own wait then moves parent.end to frame 2.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"parent.begin@0", "child.begin@0", "child.end@1", "parent.after@1",
                                                 "parent.end@2"}));
  EXPECT_EQ(*deaths, 2);
}

TEST_F(RoutineTest, ExceptionInANestedRoutineEndsTheWholeRoutineAndIsLogged) {
  auto deaths = std::make_shared<int>(0);
  MakeHost()->StartCoroutine(Parent(deaths, true));
  player().RunFrames(3, 0.1f);
  // Neither child.end nor parent.after appears, as the exception passes through the parent's
  // co_await, which has no catch. It is logged once for the whole chain, and both Sentinels still
  // die.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"parent.begin@0", "child.begin@0"}));
  EXPECT_EQ(ErrorCount("Exception in Host.coroutine: boom"), 1u);
  EXPECT_EQ(*deaths, 2);
}

struct DeathCase {
  const char* name;
  std::function<void(Host&)> act;
  // False means that the routine must survive the act and run to its normal end.
  bool dies;
};

TEST_F(RoutineTest, RoutineDiesWithItsHostAndItsLocalsAreDestroyed) {
  const std::vector<DeathCase> cases = {
      {"host destroyed", [](Host& host) { Object::Destroy(host.gameObject()); }, true},
      {"host destroyed at once", [](Host& host) { Object::DestroyImmediate(host.gameObject()); }, true},
      {"only the behaviour destroyed", [](Host& host) { Object::Destroy(&host); }, true},
      {"host deactivated", [](Host& host) { host.gameObject()->SetActive(false); }, true},
      {"host's parent deactivated", [](Host& host) { host.transform()->parent()->gameObject()->SetActive(false); },
       true},
      {"host merely disabled", [](Host& host) { host.SetEnabled(false); }, false},
      {"all stopped", [](Host& host) { host.StopAllCoroutines(); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RestartPlayer();
    Journal().clear();
    // The host gets a parent object because one case deactivates that parent instead of the host.
    auto* parent = GameObject::Create("Parent");
    Host* host = GameObject::Create("H", parent->transform())->AddComponent<Host>();
    auto deaths = std::make_shared<int>(0);
    host->StartCoroutine(Parent(deaths, false));  // suspended inside the child, two frames of locals
    c.act(*host);
    player().RunFrames(3, 0.1f);
    const bool finished = std::find(Journal().begin(), Journal().end(), "parent.end@2") != Journal().end();
    EXPECT_EQ(finished, !c.dies);
    // Holds for both outcomes: a killed routine has its two frames destroyed, and a surviving one
    // destroys them by finishing in frame 2.
    EXPECT_EQ(*deaths, 2);
  }
}

// The handle comes by pointer because it is assigned only when StartCoroutine returns, after the
// first step. It may be read only after the first wait, and must outlive that read.
Routine StopsItself(Host* host, std::shared_ptr<int> deaths, engine::Coroutine* self) {
  Sentinel local{deaths};
  co_await engine::NextFrame{};
  host->StopCoroutine(*self);
  Mark("after stop");  // the step goes on to its next suspension
  co_await engine::NextFrame{};
  Mark("never");
}

TEST_F(RoutineTest, StopCoroutineEndsOneRoutineEvenFromInsideItself) {
  Host* host = MakeHost();
  auto deaths = std::make_shared<int>(0);
  engine::Coroutine self;
  self = host->StartCoroutine(StopsItself(host, deaths, &self));
  auto other = host->StartCoroutine(StepsEachFrame(5));
  Host* stranger = MakeHost("Stranger");
  // The call must leave the routine running, which the step@3 check below confirms.
  stranger->StopCoroutine(other);  // not its routine
  player().RunFrames(3, 0.1f);
  // The stopped routine's local dies once it reaches its next wait, so "after stop" is marked but
  // "never" is not.
  EXPECT_EQ(*deaths, 1);
  EXPECT_NE(std::find(Journal().begin(), Journal().end(), "after stop@1"), Journal().end());
  EXPECT_EQ(std::find(Journal().begin(), Journal().end(), "never@2"), Journal().end());
  EXPECT_NE(std::find(Journal().begin(), Journal().end(), "step@3"), Journal().end());
  // With 5 steps the routine would mark step@4 in the next frame; stopping it between frames
  // prevents that.
  host->StopCoroutine(other);
  host->StopCoroutine(self);  // already over: nothing happens
  player().RunFrame(0.1f);
  EXPECT_EQ(std::find(Journal().begin(), Journal().end(), "step@4"), Journal().end());
}

Routine DestroysItsHost(Host* host, std::shared_ptr<int> deaths) {
  Sentinel local{deaths};
  co_await engine::NextFrame{};
  Object::DestroyImmediate(host->gameObject());
  // From here on the step uses only the journal and the clock, not the host pointer.
  Mark("host gone");
  co_await engine::NextFrame{};
  Mark("never");
}

// The step under way is not cut short: "host gone" is still marked in frame 1. The frame and its
// Sentinel go at the following wait, so the count is 1.
TEST_F(RoutineTest, RoutineThatDestroysItsHostEndsAtItsNextSuspension) {
  Host* host = MakeHost();
  auto deaths = std::make_shared<int>(0);
  host->StartCoroutine(DestroysItsHost(host, deaths));
  player().RunFrames(3, 0.1f);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"host gone@1"}));
  EXPECT_EQ(*deaths, 1);
}

// The name is a value because the coroutine reads it after a suspension, when a temporary string
// bound to a reference would already be gone.
Routine WaitsThen(std::string name, int frames) {
  for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
  Mark(name);
}

// Starts a routine that suspends, then goes on in the same step: to its end, or to a wait of its own.
Routine StartsAnother(Host* host, bool waitsAfter) {
  co_await engine::NextFrame{};
  // The new routine runs up to its first wait within this call, in the middle of the starter's own
  // step.
  host->StartCoroutine(WaitsThen("started", 1));
  if (waitsAfter) {
    co_await engine::WaitForEndOfFrame{};
    Mark("starter.later");
  }
  Mark("starter.end");
}

// Each routine steps on its own wait: the one started inside another's step files its wait before the
// starter goes on, and a starter that ends is not taken for still waiting.
TEST_F(RoutineTest, ARoutineStartedInsideAnotherKeepsItsOwnWait) {
  for (const bool waitsAfter : {false, true}) {
    SCOPED_TRACE(waitsAfter ? "the starter waits after" : "the starter ends");
    RestartPlayer();
    Journal().clear();
    Host* host = MakeHost();
    host->StartCoroutine(StartsAnother(host, waitsAfter));
    player().RunFrames(4, 0.1f);
    // In both cases "started" waits one frame from frame 1 and so resumes in frame 2. A starter
    // that waits for the end of the frame still finishes in frame 1, ahead of it.
    const std::vector<std::string> expected =
        waitsAfter ? std::vector<std::string>{"starter.later@1", "starter.end@1", "started@2"}
                   : std::vector<std::string>{"starter.end@1", "started@2"};
    EXPECT_EQ(Journal(), expected);
  }
}

// The parameter is copied into the coroutine frame, so the pointer's use count shows whether that
// frame still exists.
Routine HoldsParameter(std::shared_ptr<int> held) { co_await engine::NextFrame{}; }

TEST_F(RoutineTest, UnstartedRoutineAndRefusedStartFreeTheirFrames) {
  auto held = std::make_shared<int>(0);
  std::weak_ptr<int> watch = held;
  { Routine never = HoldsParameter(held); }
  // Created inactive, which makes the host refuse to start a routine: the returned handle tests
  // false and an error is logged.
  auto* sleeper = GameObject::Create("Sleeper", nullptr, false);
  Host* host = sleeper->AddComponent<Host>();
  EXPECT_FALSE(host->StartCoroutine(HoldsParameter(held)));
  EXPECT_EQ(ErrorCount("inactive"), 1u);
  // Drops the test's own share. If either the routine that was never started or the refused one
  // had kept its frame, the weak pointer would not have expired.
  held.reset();
  EXPECT_TRUE(watch.expired());
}

TEST_F(RoutineTest, ManyRoutinesOnManyHostsResumeTogether) {
  std::vector<Host*> hosts;
  for (int i = 0; i < 50; ++i) hosts.push_back(MakeHost("H" + std::to_string(i)));
  for (Host* host : hosts) host->StartCoroutine(StepsEachFrame(3));
  // Destroys the hosts with even numbers, 25 of 50, while their routines are suspended after
  // step@0. The remaining 25 step in frames 0, 1 and 2 and mark done@3.
  for (int i = 0; i < 50; i += 2) Object::Destroy(hosts[static_cast<size_t>(i)]->gameObject());
  player().RunFrames(5, 0.1f);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "done@3"), 25);
}

}  // namespace
}  // namespace test
