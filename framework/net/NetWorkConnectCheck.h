// Watches the device's internet reachability every frame and reports each change on
// onNetWorkConnectChange with a code (and a console line). The scripts create it through Instance and
// subscribe to the event.
// Threads: the behaviour's callbacks run on the main thread, which raises the event; handlers may be
// added and removed from any thread (under the event's own lock, a leaf), and a raise calls the
// handlers of the moment it began with no lock held, so a handler may add or remove handlers too.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "framework/core/BehaviourSingleInstance.h"

// An event of actions taking an int.
class NetWorkConnectChangeEvent {
 public:
  using Handler = std::function<void(int)>;
  // Names one registration for Remove; never 0, never reused in the process.
  using HandlerId = std::uint64_t;

  // An empty handler is not added (0).
  HandlerId Add(Handler handler);
  // False when the registration is not there (any more).
  bool Remove(HandlerId id);
  std::size_t Count() const;

  // Calls the handlers registered when it begins, in order. One that throws is logged under
  // RunningLog with `eventName` and the rest still run.
  void Raise(int code, const char* eventName);

 private:
  mutable std::mutex m_lock;
  std::vector<std::pair<HandlerId, std::shared_ptr<const Handler>>> m_handlers;
};

class NetWorkConnectCheck : public BehaviourSingleInstanceDontDestroy<NetWorkConnectCheck> {
  ENGINE_COMPONENT(NetWorkConnectCheck)

 public:
  // The change code of a move between two states, with the text logged for it; nothing for the moves
  // the table has no row for (a state to itself, and from not reachable to not reachable).
  struct Change {
    int code;
    const char* text;
  };
  static std::optional<Change> ChangeOf(engine::NetworkReachability previous, engine::NetworkReachability next);

  engine::NetworkReachability currentReachability = engine::NetworkReachability::NotReachable;
  // Shared, so that a script holding the event keeps it after the behaviour's object is gone.
  std::shared_ptr<NetWorkConnectChangeEvent> onNetWorkConnectChange = std::make_shared<NetWorkConnectChangeEvent>();

 protected:
  void Start() override;
  void Update() override;
};
