#include "framework/resources/lua_support.h"

#include <utility>

namespace ResourcesLua {

HttpNet::DownloadScript::SpeedAction SpeedActionOf(ScriptSpeedAction action) {
  if (!action) return [](HttpNet::DownloadScript&) {};
  return [action = std::move(action)](HttpNet::DownloadScript& download) {
    std::shared_ptr<HttpNet::DownloadScript> held = download.weak_from_this().lock();
    // A download on the host's stack has no shared owner: the script gets a copy of its state.
    action(held ? std::move(held) : std::make_shared<HttpNet::DownloadScript>(download));
  };
}

engine::Routine HoldingWhileRunning([[maybe_unused]] std::shared_ptr<const void> owner, engine::Routine routine) {
  // A local, so that the nested frame, whose destructors may still use the object, goes before `owner`.
  engine::Routine nested = std::move(routine);
  co_await std::move(nested);
}

}  // namespace ResourcesLua
