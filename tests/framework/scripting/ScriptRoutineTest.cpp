// Routines in the scripts: Lua functions started as routines and what they wait on, host routines the
// scripts receive, stopping, errors, and the ends a routine meets with its host or its environment.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/lua/Lua.h"
#include "framework/scripting/engine_lua.h"
#include "support/LuaSnippet.h"
#include "support/PlayerFixture.h"

namespace {

using engine::GameObject;
using engine::Time;

// The least a behaviour can be while still hosting routines. Its class name appears in the
// expected error texts ("Exception in Host.coroutine"), so renaming it breaks those cases.
class Host : public engine::Behaviour {
  ENGINE_COMPONENT(Host)
};

class ManualOperation : public engine::AsyncOperation {
 public:
  // Makes the completion callable from outside, so a script can pick the frame in which the
  // operation ends.
  void Finish() { Complete(); }
};

// One journal for the whole process, reachable from the exported functions and from host routines
// alike; Begin empties it so that no case sees the entries of another.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// Adds the frame to each entry, so "b@1" checks order and timing at once. The expected numbers
// start at 0 because Begin restarts the Player.
void Mark(const std::string& what) { Journal().push_back(what + "@" + std::to_string(Time::frameCount())); }

// Waits the given number of frames and then leaves one mark: Frames(3) started in frame 0 writes
// "frames@3".
engine::Routine Frames(int frames) {
  for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
  Mark("frames");
}

class ScriptRoutineTest : public test::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    Begin();
  }
  void TearDown() override {
    // One test disposes the environment itself, and then there is no Lua state left to examine.
    if (m_env && !m_env->IsDisposed()) {
      EXPECT_EQ(lua_gettop(m_env->State()), 0) << "a resume left values on the Lua stack";
    }
    // Released by hand before the Player is torn down; as a member it would otherwise be destroyed
    // only after TearDown, with the hosts it refers to already gone.
    m_env.reset();
    PlayerFixture::TearDown();
  }

  // A fresh Player and environment with two hosts, `host` and `other`; the journal emptied.
  void Begin() {
    // Same order as in TearDown: the old environment goes before the Player whose objects it
    // refers to.
    m_env.reset();
    RestartPlayer();
    log().Clear();
    Journal().clear();
    m_operation = std::make_shared<ManualOperation>();
    m_env = std::make_unique<engine::lua::LuaEnv>();
    engine::lua::LuaEnv& lua = *m_env;
    RegisterEngineLua(lua);
    lua.Class<ManualOperation, engine::AsyncOperation>("Test.ManualOperation");
    lua.ExportFunction("Test.Mark", [](std::string what) { Mark(what); });
    lua.ExportFunction("Test.Frames", [](int frames) { return Frames(frames); });
    // Reads the member at call time, so scripts get the operation made by the latest Begin.
    lua.ExportFunction("Test.Operation", [this] { return m_operation; });
    lua.ExportFunction("Test.FinishOperation", [this] { m_operation->Finish(); });
    m_host = GameObject::Create("host")->AddComponent<Host>();
    // Host has no Lua class registered here, so it is handed over as its base Behaviour, which is
    // what gives scripts StartCoroutine.
    lua.Set("host", static_cast<engine::Behaviour*>(m_host));
    lua.Set("other", static_cast<engine::Behaviour*>(GameObject::Create("other")->AddComponent<Host>()));
    // A table with weak values lets a test see whether a coroutine still exists without keeping it
    // alive.
    Run("weak = setmetatable({}, { __mode = 'v' })");
  }

  engine::lua::LuaEnv& env() { return *m_env; }
  std::string Run(const std::string& code) { return test::RunSnippet(*m_env, code); }

  Host* m_host = nullptr;
  std::shared_ptr<ManualOperation> m_operation;

 private:
  std::unique_ptr<engine::lua::LuaEnv> m_env;
};

struct RoutineCase {
  const char* name;
  const char* script;  // run before the first frame
  std::vector<std::string> journal;
  const char* logged;  // a piece of the one error logged, or null for none
};

// At scale 0.5 a 0.1 s frame adds 0.05 s of scaled time, so WaitForSeconds(0.2) ends in frame 4,
// while the realtime wait ends in frame 2. A routine yielded fresh runs nested, and its waiter
// resumes in the same frame (frames@3, b@3); one already running elsewhere is noticed a frame
// later (frames@2, r@3). In the nesting case `deepest` is set before each start, so the hundredth
// routine still writes 101 before its own start is refused.
TEST_F(ScriptRoutineTest, ScriptRoutinesWaitStopAndFailAsRoutines) {
  // Six frames of 0.1 s.
  const std::vector<RoutineCase> cases = {
      {"yielding nothing or nil waits for the next frame",
       "host:StartCoroutine(function() Test.Mark('a') coroutine.yield() Test.Mark('b') coroutine.yield(nil) "
       "Test.Mark('c') end)",
       {"a@0", "b@1", "c@2"},
       nullptr},
      {"NextFrame, WaitForEndOfFrame and WaitForFixedUpdate",
       "host:StartCoroutine(function() coroutine.yield(NextFrame()) Test.Mark('a') "
       "coroutine.yield(WaitForEndOfFrame()) Test.Mark('b') coroutine.yield(WaitForFixedUpdate()) Test.Mark('c') end)",
       {"a@1", "b@1", "c@2"},
       nullptr},
      {"WaitForSeconds counts scaled time",
       "Time.timeScale = 0.5 host:StartCoroutine(function() coroutine.yield(WaitForSeconds(0.2)) Test.Mark('a') end)",
       {"a@4"},
       nullptr},
      {"WaitForSecondsRealtime does not",
       "Time.timeScale = 0.5 "
       "host:StartCoroutine(function() coroutine.yield(WaitForSecondsRealtime(0.2)) Test.Mark('a') end)",
       {"a@2"},
       nullptr},
      {"a host routine yielded runs nested and the script resumes right after its end",
       "host:StartCoroutine(function() Test.Mark('a') coroutine.yield(Test.Frames(3)) Test.Mark('b') end)",
       {"a@0", "frames@3", "b@3"},
       nullptr},
      {"a routine running already is waited on by its value and by its Coroutine",
       "local r = Test.Frames(2) other:StartCoroutine(r) local c = other:StartCoroutine(Test.Frames(4)) "
       "host:StartCoroutine(function() coroutine.yield(r) Test.Mark('r') coroutine.yield(c) Test.Mark('c') end)",
       {"frames@2", "r@3", "frames@4", "c@5"},
       nullptr},
      {"an AsyncOperation",
       "host:StartCoroutine(function() coroutine.yield(Test.Operation()) Test.Mark('done') end) "
       "other:StartCoroutine(function() coroutine.yield() coroutine.yield() Test.FinishOperation() end)",
       {"done@3"},
       nullptr},
      {"stopped by another routine",
       "local loop = host:StartCoroutine(function() while true do Test.Mark('tick') coroutine.yield() end end) "
       "other:StartCoroutine(function() coroutine.yield() coroutine.yield() host:StopCoroutine(loop) end)",
       {"tick@0", "tick@1", "tick@2"},
       nullptr},
      {"stopped from inside, it ends at its next yield",
       "local me me = host:StartCoroutine(function() Test.Mark('a') coroutine.yield() host:StopCoroutine(me) "
       "Test.Mark('b') coroutine.yield() Test.Mark('never') end)",
       {"a@0", "b@1"},
       nullptr},
      {"another behaviour cannot stop it",
       "local c = host:StartCoroutine(function() coroutine.yield() Test.Mark('a') end) other:StopCoroutine(c)",
       {"a@1"},
       nullptr},
      {"StopAllCoroutines",
       "host:StartCoroutine(function() coroutine.yield() Test.Mark('x') end) "
       "host:StartCoroutine(Test.Frames(1)) host:StopAllCoroutines()",
       {},
       nullptr},
      {"an error ends it and is logged with the traceback",
       "host:StartCoroutine(function() Test.Mark('a') coroutine.yield() local t = nil t.x = 1 Test.Mark('never') "
       "end)",
       {"a@0"},
       "Exception in Host.coroutine: [string \"chunk\"]:1: attempt to index a nil value (local 't')\nstack "
       "traceback:"},
      {"an error in the first step stays in the routine",
       "host:StartCoroutine(function() error('early') end) Test.Mark('after')",
       {"after@0"},
       "Exception in Host.coroutine: [string \"chunk\"]:1: early"},
      {"yielding what is no wait is an error",
       "host:StartCoroutine(function() coroutine.yield(42) Test.Mark('never') end)",
       {},
       "a script routine yielded number, which is no wait"},
      {"routines that start each other without end stop at the nesting limit",
       "local function nest(depth) deepest = depth host:StartCoroutine(function() nest(depth + 1) end) end "
       "nest(1) Test.Mark(tostring(deepest))",
       {"101@0"},
       "C stack overflow: more than 100 script routines started inside each other's steps"},
      {"an inactive host starts nothing",
       "host.gameObject:SetActive(false) host:StartCoroutine(function() Test.Mark('never') end)",
       {},
       "the object is inactive or being destroyed"},
  };
  for (const RoutineCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A restart for each case brings the frame count back to 0 and drops changes such as a halved
    // timeScale or a deactivated host.
    Begin();
    // The chunk itself must succeed in every case, including those whose routine fails in its
    // first step: that error belongs to the routine and must not surface from StartCoroutine.
    EXPECT_EQ(Run(c.script), "<none>");
    player().RunFrames(6, 0.1f);
    // Six frames of resumes, errors and stops must leave the Lua stack empty.
    EXPECT_EQ(lua_gettop(env().State()), 0);
    EXPECT_EQ(Journal(), c.journal);
    if (c.logged) {
      // Exactly one match, so an error reported again in a later frame would fail the case.
      EXPECT_EQ(ErrorCount(c.logged), 1u);
    } else {
      EXPECT_EQ(ErrorCount(""), 0u);
    }
  }
}

struct StartCase {
  const char* code;
  const char* error;
};

TEST_F(ScriptRoutineTest, ARoutineValueStartsOnce) {
  // The cases share one environment. In the second, yielding the value counts as starting it, so
  // the later StartCoroutine is refused although no call had been given the value before.
  const StartCase cases[] = {
      {"local r = Test.Frames(1) host:StartCoroutine(r) other:StartCoroutine(r)",
       "bad argument #2 to 'Behaviour.StartCoroutine' (the Routine was started already: a routine starts once)"},
      {"local r = Test.Frames(1) host:StartCoroutine(function() coroutine.yield(r) end) host:StartCoroutine(r)",
       "(the Routine was started already"},
      {"host:StartCoroutine(42)",
       "bad argument #2 to 'Behaviour.StartCoroutine' (Routine or function expected, got number)"},
  };
  for (const StartCase& c : cases) {
    const std::string result = Run(c.code);
    EXPECT_NE(result.find(c.error), std::string::npos) << c.code << "\n" << result;
  }
  player().RunFrames(2, 0.1f);
  // The first two cases each start one Frames(1) before they fail and the third starts none, which
  // makes two marks in frame 1.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"frames@1", "frames@1"})) << "each ran once";
}

TEST_F(ScriptRoutineTest, AHostDestroyedMidWaitReleasesTheLuaCoroutineUnresumed) {
  Run("host:StartCoroutine(function() weak.thread = coroutine.running() "
      "coroutine.yield(WaitForSeconds(0.3)) Test.Mark('never') end)");
  // Collects twice, since objects with finalizers are freed only in the cycle after the one that
  // finalizes them. The coroutine is reachable from the script only through the weak table, so
  // what keeps it alive is the waiting routine.
  const std::string held = "collectgarbage() collectgarbage() return tostring(weak.thread ~= nil)";
  player().RunFrame(0.1f);
  EXPECT_EQ(Run(held), "true") << "the waiting routine holds its coroutine";
  engine::Object::Destroy(m_host->gameObject());
  // Five more frames of 0.1 s go well past the 0.3 s wait, so a routine that had survived its host
  // would have left its mark by now.
  player().RunFrames(5, 0.1f);
  EXPECT_TRUE(Journal().empty());
  EXPECT_EQ(Run(held), "false");
}

TEST_F(ScriptRoutineTest, DisposingTheEnvironmentEndsTheRoutinesWaitingInIt) {
  Run("handle = host:StartCoroutine(function() coroutine.yield() Test.Mark('never') end) "
      "pending = Test.Frames(2) "
      "host:StartCoroutine(function() coroutine.yield(WaitForSeconds(0.1)) coroutine.yield(Test.Frames(9)) end)");
  // Both ends are fetched before Dispose, because the Lua globals they are read from go with the
  // environment; the shared_ptr keeps them readable afterwards.
  const std::shared_ptr<engine::lua::RoutineEnd> waiting = env().Get<engine::lua::RoutineHandle>("handle").end;
  const std::shared_ptr<engine::lua::RoutineEnd> unstarted = env().Get<engine::lua::RoutineValue*>("pending")->End();
  env().Dispose();
  EXPECT_TRUE(unstarted->IsDone()) << "a routine never started goes with its environment";
  // Dispose does not resume waiting routines. This one finds its environment gone when a later
  // frame resumes it, and ends then without running more script.
  EXPECT_FALSE(waiting->IsDone());
  player().RunFrames(3, 0.1f);
  EXPECT_TRUE(waiting->IsDone()) << "resumed once its environment is gone, it ends";
  EXPECT_EQ(Journal(), std::vector<std::string>{});
  EXPECT_EQ(ErrorCount(""), 0u);
}

TEST_F(ScriptRoutineTest, TheEnvironmentCountsAsRunningWhileARoutineStepsAsInAChunk) {
  std::vector<bool> seen;
  env().ExportFunction("Test.Running", [this, &seen] { seen.push_back(env().IsRunning()); });
  Run("Test.Running() host:StartCoroutine(function() coroutine.yield() Test.Running() end)");
  // Checked between the two steps: a routine that is merely waiting does not count as running.
  EXPECT_FALSE(env().IsRunning());
  player().RunFrame(0.1f);
  EXPECT_EQ(seen, (std::vector<bool>{true, true})) << "a chunk, then a step resumed from the frame's routines";
  EXPECT_FALSE(env().IsRunning());
}

}  // namespace
