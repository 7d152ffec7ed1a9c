/*
 * Turns the exception being handled into one console error line that names the component callback
 * or the event it escaped from.
 */
#include "engine/core/CallbackGuard.h"

#include <exception>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Event.h"

namespace engine::detail {
namespace {

// Rethrows to recover the exception's type, so one must be in flight: a bare `throw` without one
// terminates the process.
std::string CurrentExceptionText() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace

void LogCallbackException(std::string_view typeName, std::string_view callbackName) {
  std::string line = "Exception in ";
  line.append(typeName).append(".").append(callbackName).append(": ").append(CurrentExceptionText());
  Debug::LogError(line);
}

void LogEventHandlerException(const std::string& eventName) {
  Debug::LogError("Exception in " + eventName + " handler: " + CurrentExceptionText());
}

}  // namespace engine::detail
