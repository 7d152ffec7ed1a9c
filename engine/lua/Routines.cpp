#include "engine/lua/Routines.h"

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/lua/Function.h"
#include "engine/lua/Reference.h"

namespace engine::lua {
namespace {

// Finishes a routine's end when the frame that holds it goes. It is a parameter of the watching routine,
// not a local, so that a frame freed before it ever ran finishes the end too.
class EndOnExit {
 public:
  explicit EndOnExit(std::shared_ptr<RoutineEnd> end) : m_end(std::move(end)) {}
  EndOnExit(EndOnExit&&) noexcept = default;
  EndOnExit& operator=(EndOnExit&&) = delete;
  ~EndOnExit() {
    if (m_end) m_end->Finish();
  }

 private:
  std::shared_ptr<RoutineEnd> m_end;
};

engine::Routine Watched(engine::Routine routine, EndOnExit end) { co_await std::move(routine); }

// What one step of a script routine ended on.
struct ScriptWait {
  enum class Kind { End, NextFrame, Seconds, SecondsRealtime, EndOfFrame, FixedUpdate, Routine, Operation };
  Kind kind = Kind::End;
  float seconds = 0.0f;
  std::optional<engine::Routine> routine;
  std::shared_ptr<engine::AsyncOperation> operation;
};

ScriptWait Wait(ScriptWait::Kind kind, float seconds = 0.0f) {
  ScriptWait wait;
  wait.kind = kind;
  wait.seconds = seconds;
  return wait;
}

ScriptWait WaitFor(std::shared_ptr<engine::AsyncOperation> operation) {
  ScriptWait wait = Wait(ScriptWait::Kind::Operation);
  wait.operation = std::move(operation);
  return wait;
}

// The wait a script routine yielded, at `index` of its thread.
ScriptWait ReadWait(lua_State* thread, int index) {
  using Kind = ScriptWait::Kind;
  if (lua_isnil(thread, index)) return Wait(Kind::NextFrame);
  if (detail::IsInstance<engine::NextFrame>(thread, index)) return Wait(Kind::NextFrame);
  if (detail::IsInstance<engine::WaitForSeconds>(thread, index))
    return Wait(Kind::Seconds, Stack<engine::WaitForSeconds>::Get(thread, index).seconds);
  if (detail::IsInstance<engine::WaitForSecondsRealtime>(thread, index))
    return Wait(Kind::SecondsRealtime, Stack<engine::WaitForSecondsRealtime>::Get(thread, index).seconds);
  if (detail::IsInstance<engine::WaitForEndOfFrame>(thread, index)) return Wait(Kind::EndOfFrame);
  if (detail::IsInstance<engine::WaitForFixedUpdate>(thread, index)) return Wait(Kind::FixedUpdate);
  if (detail::IsInstance<RoutineValue>(thread, index)) {
    RoutineValue& value = *detail::InstanceAt<RoutineValue>(thread, index, false);
    if (value.IsStarted()) return WaitFor(value.End());
    ScriptWait wait = Wait(Kind::Routine);
    wait.routine.emplace(value.Take());
    return wait;
  }
  if (detail::IsInstance<RoutineHandle>(thread, index))
    return WaitFor(detail::InstanceAt<RoutineHandle>(thread, index, false)->end);
  if (detail::IsInstance<engine::AsyncOperation>(thread, index))
    return WaitFor(Stack<std::shared_ptr<engine::AsyncOperation>>::Get(thread, index));
  throw LuaError("a script routine yielded " + detail::TypeNameAt(thread, index) +
                 ", which is no wait: it yields nothing for the next frame, a wait (WaitForSeconds, ...), a "
                 "Routine, a Coroutine or an AsyncOperation");
}

// A script routine that starts another steps it inside its own step, and Lua counts the C stack of a
// resume from the main thread's depth, not from the routine's: the binder counts the steps it nests.
constexpr int kMaxNestedSteps = 100;
int g_nestedSteps = 0;

class NestedStep {
 public:
  NestedStep() {
    if (g_nestedSteps >= kMaxNestedSteps)
      throw LuaError("C stack overflow: more than " + std::to_string(kMaxNestedSteps) +
                     " script routines started inside each other's steps");
    ++g_nestedSteps;
  }
  ~NestedStep() { --g_nestedSteps; }
  NestedStep(const NestedStep&) = delete;
  NestedStep& operator=(const NestedStep&) = delete;
};

// Counts a step on its state for LuaEnv::IsRunning. It holds the handle, which outlives the state, so
// the count goes down whatever the step released.
class RunningStep {
 public:
  explicit RunningStep(std::shared_ptr<detail::StateHandle> handle) : m_handle(std::move(handle)) {
    ++m_handle->runningRoutineSteps;
  }
  ~RunningStep() { --m_handle->runningRoutineSteps; }
  RunningStep(const RunningStep&) = delete;
  RunningStep& operator=(const RunningStep&) = delete;

 private:
  std::shared_ptr<detail::StateHandle> m_handle;
};

// The Lua coroutine of a script routine, held through a registry reference that dies with its
// environment.
class ScriptThread {
 public:
  // Makes the coroutine that runs the function at `index` of L.
  ScriptThread(lua_State* L, int index) {
    index = lua_absindex(L, index);
    m_thread = lua_newthread(L);
    lua_pushvalue(L, index);
    lua_xmove(L, m_thread, 1);
    m_slot = detail::MakeSlot(L, -1);
    lua_pop(L, 1);
  }

  // Runs the coroutine to its next yield and answers what it waits for; End once it returned or once
  // its environment is gone. A script error is a LuaError with the coroutine's traceback.
  ScriptWait Step() {
    lua_State* L = m_slot->handle->L;
    if (!L) return ScriptWait();
    if (std::this_thread::get_id() != m_slot->handle->mainThread)
      throw LuaError("a script routine was resumed off the main thread");
    const NestedStep nested;
    const RunningStep running(m_slot->handle);
    int results = 0;
    const int status = lua_resume(m_thread, L, 0, &results);
    if (status == LUA_OK) {
      lua_settop(m_thread, 0);
      return ScriptWait();
    }
    if (status != LUA_YIELD) throw LuaError(Traceback(L, detail::ErrorText(m_thread, -1)));
    // The yielded values go before the next resume, whatever reading them does.
    detail::StackRestore restore(m_thread, lua_gettop(m_thread) - results);
    if (results == 0) return Wait(ScriptWait::Kind::NextFrame);
    try {
      return ReadWait(m_thread, lua_gettop(m_thread) - results + 1);
    } catch (const LuaError& error) {
      throw LuaError(Traceback(L, error.what()));
    }
  }

 private:
  // `message` and where in the script the coroutine stands (failed or suspended).
  std::string Traceback(lua_State* L, const std::string& message) const {
    luaL_traceback(L, m_thread, message.c_str(), 0);
    std::string text = detail::ErrorText(L, -1);
    lua_pop(L, 1);
    return text;
  }

  std::shared_ptr<detail::RefSlot> m_slot;
  lua_State* m_thread = nullptr;  // valid while m_slot's environment lives
};

engine::Routine RunScript(ScriptThread thread) {
  using Kind = ScriptWait::Kind;
  for (;;) {
    ScriptWait wait = thread.Step();
    switch (wait.kind) {
      case Kind::End: co_return;
      case Kind::NextFrame: co_await engine::NextFrame{}; break;
      case Kind::Seconds: co_await engine::WaitForSeconds{wait.seconds}; break;
      case Kind::SecondsRealtime: co_await engine::WaitForSecondsRealtime{wait.seconds}; break;
      case Kind::EndOfFrame: co_await engine::WaitForEndOfFrame{}; break;
      case Kind::FixedUpdate: co_await engine::WaitForFixedUpdate{}; break;
      case Kind::Routine: co_await std::move(*wait.routine); break;
      case Kind::Operation: co_await std::move(wait.operation); break;
    }
  }
}

}  // namespace

RoutineValue::RoutineValue(engine::Routine routine)
    : m_end(std::make_shared<RoutineEnd>()), m_routine(Watched(std::move(routine), EndOnExit(m_end))) {}

engine::Routine RoutineValue::Take() {
  m_started = true;
  return std::move(m_routine);
}

RoutineHandle StartCoroutine(engine::Behaviour& host, RoutineToStart routine) {
  RoutineHandle handle;
  handle.end = std::move(routine.end);
  handle.coroutine = host.StartCoroutine(std::move(routine.routine));
  return handle;
}

void StopCoroutine(engine::Behaviour& host, const RoutineHandle& routine) { host.StopCoroutine(routine.coroutine); }

RoutineToStart Stack<RoutineToStart>::Get(lua_State* L, int index) {
  if (lua_type(L, index) == LUA_TFUNCTION) {
    auto end = std::make_shared<RoutineEnd>();
    return RoutineToStart{Watched(RunScript(ScriptThread(L, index)), EndOnExit(end)), end};
  }
  if (!detail::IsInstance<RoutineValue>(L, index)) detail::ThrowTypeError(L, index, "Routine or function");
  RoutineValue& value = *detail::InstanceAt<RoutineValue>(L, index, false);
  if (value.IsStarted()) throw ConversionError(index, "the Routine was started already: a routine starts once");
  return RoutineToStart{value.Take(), value.End()};
}

bool Stack<RoutineToStart>::Is(lua_State* L, int index) {
  return lua_type(L, index) == LUA_TFUNCTION || detail::IsInstance<RoutineValue>(L, index);
}

void Stack<engine::Routine>::Push(lua_State* L, engine::Routine&& routine) {
  Stack<std::shared_ptr<RoutineValue>>::Push(L, std::make_shared<RoutineValue>(std::move(routine)));
}

}  // namespace engine::lua
