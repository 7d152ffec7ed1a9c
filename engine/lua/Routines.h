// Routines in the scripts' hands. The scripts start, wait on and stop routines the way the host's
// C++ callers do, and write routines of their own:
//
// - A host function that answers an engine::Routine hands the scripts a Routine value (RoutineValue).
//   It starts once: on a behaviour (StartCoroutine), or as a wait inside a script routine, which runs
//   it nested as `co_await` does. Starting it a second time is an error of the script.
// - A script routine is a Lua function started on a behaviour. It runs as a Lua coroutine that the
//   engine's scheduler steps: what it yields is what it waits for (the list below). It is a real
//   engine routine, so it steps once at once, dies with its host (the Lua coroutine is then never
//   resumed again and its reference is released), and an error in it ends it and is logged with the
//   Lua traceback like any routine's exception ("Exception in <Type>.coroutine: ...").
// - StartCoroutine answers a RoutineHandle: it names the started routine for StopCoroutine and is a
//   wait for its end.
// - A script routine whose Lua environment was disposed ends at its next step without touching Lua.
// - Script routines that start script routines in their steps nest at most 100 deep; the next one
//   fails as a routine does, so a script that recurses without end gets an error, not a C stack
//   overflow.
//
// The Lua face (class names, the members of Behaviour) is declared with the engine's other classes
// (framework/scripting/engine_lua.cpp); this is what those members convert through. Main thread only.
#pragma once

#include <memory>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Routine.h"
#include "engine/lua/LuaApi.h"
#include "engine/lua/Stack.h"

namespace engine {
class Behaviour;
}

namespace engine::lua {

// Done once a routine is over, however it ended: run to its end, stopped, gone with its host, failed,
// or freed without ever starting. A script routine that yields a routine already running waits on it.
class RoutineEnd : public engine::AsyncOperation {
 public:
  void Finish() { Complete(); }
};

// A routine a host function handed to the scripts. The scripts hold it shared, so that when they let go
// of one never started, its frame is freed at the environment's maintenance tick, not by the collector.
class RoutineValue {
 public:
  explicit RoutineValue(engine::Routine routine);

  bool IsStarted() const { return m_started; }
  // The routine, watched by End(); only once (IsStarted() after).
  engine::Routine Take();
  const std::shared_ptr<RoutineEnd>& End() const { return m_end; }

 private:
  std::shared_ptr<RoutineEnd> m_end;
  engine::Routine m_routine;
  bool m_started = false;
};

// What StartCoroutine answers the scripts.
struct RoutineHandle {
  engine::Coroutine coroutine;  // empty when the behaviour could not start it
  std::shared_ptr<RoutineEnd> end;
};

// What a script hands over to be started: a Routine value (taken from it) or a Lua function, which
// becomes a script routine.
struct RoutineToStart {
  engine::Routine routine;
  std::shared_ptr<RoutineEnd> end;
};

// Behaviour.StartCoroutine and Behaviour.StopCoroutine as the scripts call them.
RoutineHandle StartCoroutine(engine::Behaviour& host, RoutineToStart routine);
void StopCoroutine(engine::Behaviour& host, const RoutineHandle& routine);

// What a script routine waits for, by the first value it yields:
//   nothing or nil                      the next frame
//   NextFrame, WaitForSeconds, WaitForSecondsRealtime, WaitForEndOfFrame, WaitForFixedUpdate
//                                       that wait, as the engine's routines have it
//   a Routine not started yet           runs it nested and resumes right after its end
//   a Routine started already, or the   its end, as an operation wait: a routine pass after the
//     Coroutine that StartCoroutine       routine ended resumes it
//     answered
//   an AsyncOperation the host shares   its completion
// Anything else ends the script routine with an error naming what it yielded.

template <>
struct Stack<RoutineToStart> {
  static RoutineToStart Get(lua_State* L, int index);
  static bool Is(lua_State* L, int index);
};

// A host function's routine reaches the scripts as a Routine value; a routine parameter takes a Routine
// value or a Lua function, as StartCoroutine does.
template <>
struct Stack<engine::Routine> {
  static void Push(lua_State* L, engine::Routine&& routine);
  static engine::Routine Get(lua_State* L, int index) {
    return std::move(Stack<RoutineToStart>::Get(L, index).routine);
  }
  static bool Is(lua_State* L, int index) { return Stack<RoutineToStart>::Is(L, index); }
};

}  // namespace engine::lua
