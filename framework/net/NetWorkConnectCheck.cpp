// Threads: Add, Remove and Count on any thread; Raise, Start and Update on the main thread.
#include "framework/net/NetWorkConnectCheck.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <string>

#include "engine/core/Debug.h"
#include "framework/core/DebugHelper.h"

using engine::NetworkReachability;
using GameCommon::DebugTools::DebugHelper;
using GameCommon::DebugTools::DebugTypeEnum;

namespace {

// One counter serves every event object, so an id is unique across the process. Add increments
// before it reads, so the first id is 1 and 0 stays free for "not added".
std::atomic<NetWorkConnectChangeEvent::HandlerId> g_lastHandlerId{0};

void LogHandlerError(const char* eventName, const std::string& what) {
  DebugHelper::LogError(DebugTypeEnum::RunningLog,
                        std::string("action run error, eventName is ") + eventName + "ex is " + what);
}

}  // namespace

NetWorkConnectChangeEvent::HandlerId NetWorkConnectChangeEvent::Add(Handler handler) {
  if (!handler) return 0;
  // Held by shared_ptr so that Raise copies pointers, not closures, and a handler removed during a
  // raise lives until that raise's snapshot is gone.
  auto shared = std::make_shared<const Handler>(std::move(handler));
  const HandlerId id = ++g_lastHandlerId;
  std::lock_guard lock(m_lock);
  m_handlers.emplace_back(id, std::move(shared));
  return id;
}

bool NetWorkConnectChangeEvent::Remove(HandlerId id) {
  // Declared ahead of the guard: locals are destroyed in reverse order, so the mutex is released
  // first.
  std::shared_ptr<const Handler> removed;
  std::lock_guard lock(m_lock);
  const auto found =
      std::find_if(m_handlers.begin(), m_handlers.end(), [id](const auto& entry) { return entry.first == id; });
  if (found == m_handlers.end()) return false;
  // The handler itself dies outside the lock, after the guard: its captures may be anything.
  removed = std::move(found->second);
  m_handlers.erase(found);
  return true;
}

std::size_t NetWorkConnectChangeEvent::Count() const {
  std::lock_guard lock(m_lock);
  return m_handlers.size();
}

void NetWorkConnectChangeEvent::Raise(int code, const char* eventName) {
  // The snapshot fixes who is called: a handler removed by an earlier one in this raise still
  // runs, and one added now waits for the next raise.
  std::vector<std::shared_ptr<const Handler>> snapshot;
  {
    std::lock_guard lock(m_lock);
    snapshot.reserve(m_handlers.size());
    for (const auto& entry : m_handlers) snapshot.push_back(entry.second);
  }
  for (const auto& handler : snapshot) {
    try {
      (*handler)(code);
    } catch (const std::exception& error) {
      LogHandlerError(eventName, error.what());
    } catch (...) {
      LogHandlerError(eventName, "unknown exception");
    }
  }
}

std::optional<NetWorkConnectCheck::Change> NetWorkConnectCheck::ChangeOf(NetworkReachability previous,
                                                                         NetworkReachability next) {
  using R = NetworkReachability;
  if (previous == next) return std::nullopt;
  if (previous == R::NotReachable) {
    if (next == R::ReachableViaCarrierDataNetwork) return Change{1, "已连接移动网络"};
    return Change{2, "已连接局域网"};
  }
  if (next == R::NotReachable) return Change{3, "已断开网络"};
  if (next == R::ReachableViaCarrierDataNetwork) return Change{4, "已从wifi切换到流量"};
  // Here both states are reachable, they differ, and the new one is not the carrier network;
  // carrier to wifi gives 5.
  return Change{5, "已从流量切换到wifi"};
}

// Takes the baseline without raising the event, so subscribers hear only of later changes and read
// currentReachability for the starting state.
void NetWorkConnectCheck::Start() {
  currentReachability = engine::Application::internetReachability();
  engine::Debug::LogError("初始化获得网络状态:" + std::string(engine::NetworkReachabilityName(currentReachability)));
}

void NetWorkConnectCheck::Update() {
  const NetworkReachability now = engine::Application::internetReachability();
  if (now == currentReachability) return;
  const std::optional<Change> change = ChangeOf(currentReachability, now);
  // Stored before anyone hears of it: a change is reported once, whatever its handlers do.
  currentReachability = now;
  // ChangeOf returns nothing only for equal states, which have already left above; the test keeps
  // the dereferences below defined should its table lose a row.
  if (!change) return;
  engine::Debug::LogError(change->text);
  onNetWorkConnectChange->Raise(change->code, "onNetWorkConnectChange");
}
