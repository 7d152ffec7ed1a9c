// The exceptions through which Lua errors reach C++.
#pragma once

#include <stdexcept>
#include <string>

namespace engine::lua {

// A script error (its message ends with the Lua traceback), a chunk that did not compile, or a Lua
// value that could not be read as the C++ type asked for. Every host call into Lua reports so.
class LuaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A call through a function reference that was never bound, typically a script table without the
// function looked up. The caller decides whether it is caught: the frame loop's callers let it reach
// the engine, which logs it and ends that callback.
class NullFunctionError : public LuaError {
 public:
  // `name` is what the function was looked up by ("Game.Update"); empty when it is not known.
  explicit NullFunctionError(const std::string& name);
};

// A Lua value that is not of the C++ type a conversion asked for. `index` is the stack slot it was
// read from, so that a trampoline can say which argument was wrong.
class ConversionError : public LuaError {
 public:
  ConversionError(int index, const std::string& message) : LuaError(message), m_index(index) {}
  int index() const { return m_index; }

 private:
  int m_index;
};

}  // namespace engine::lua
