// What the content stack's Lua faces (resources_lua.cpp, update_lua.cpp) share: the script form of a
// download's speed report, and the routines they hand to the scripts. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Routine.h"
#include "framework/resources/DownloadScript.h"

namespace ResourcesLua {

// A script's speed report: it gets the download object the script holds itself (the same userdata), so
// that what it keeps of it stays valid after the download.
using ScriptSpeedAction = std::function<void(std::shared_ptr<HttpNet::DownloadScript>)>;

// The host form of a script's speed report. Without one the report does nothing: the download calls it
// unconditionally, and a script that does not watch the speed has nothing to pass.
HttpNet::DownloadScript::SpeedAction SpeedActionOf(ScriptSpeedAction action);

// `routine`, run nested, with `owner` held until it has ended. A routine of an object runs on `this`,
// and an object the scripts made lives only as long as they hold it: a script that starts a download
// and drops the object must not leave the routine on freed memory.
engine::Routine HoldingWhileRunning([[maybe_unused]] std::shared_ptr<const void> owner, engine::Routine routine);

// `object`, or std::invalid_argument saying that `what` was nil (the binder names the function).
template <class T>
const std::shared_ptr<T>& Required(const std::shared_ptr<T>& object, const char* what) {
  if (!object) throw std::invalid_argument("nil where " + std::string(what) + " is needed");
  return object;
}

}  // namespace ResourcesLua
