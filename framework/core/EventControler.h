// A keyed multicast event channel: handlers registered under a key of type T, raised with zero to four
// arguments. Every handler runs in its own guard, so one that throws is logged and the rest still run.
// Main thread only; no lock.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "framework/core/DebugHelper.h"

namespace GameCommon {

// The text a key shows in log lines. An enumeration that has names for its values specialises this
// (the network channel names its events); without one the value's decimal number stands in.
template <class T>
struct EventKeyName {
  static std::string Name(const T& key) {
    if constexpr (std::is_enum_v<T>) {
      return std::to_string(static_cast<std::underlying_type_t<T>>(key));
    } else if constexpr (std::is_convertible_v<const T&, std::string>) {
      return std::string(key);
    } else {
      return std::to_string(key);
    }
  }
};

template <class T>
class EventControler {
 public:
  // Names one registration for RemoveEvent. Never 0, never reused by the same controller.
  using HandlerId = std::uint64_t;
  // Absent: the handler stands on its own (a script function) and always has a target. Present: the
  // handler belongs to that object and has no target once the object is gone.
  using Owner = std::optional<engine::Ref<engine::Object>>;

  virtual ~EventControler() = default;

  // Adds the handler under the key, after the ones already there. A key whose handlers take other
  // arguments refuses it with std::invalid_argument and keeps what it has; a key whose handlers were
  // all removed takes any signature again.
  template <class... Args>
  HandlerId AddEvent(const T& key, std::type_identity_t<std::function<void(Args...)>> handler, Owner owner = {}) {
    static_assert(sizeof...(Args) <= 4, "events carry at most four arguments");
    Entry& entry = m_eventMap[key];
    const std::type_index signature = typeid(void(Args...));
    if (!entry.handlers.empty() && entry.signature != signature) {
      throw std::invalid_argument("EventControler.AddEvent: the handlers of eventName " + KeyText(key) +
                                  " take other arguments than the one added");
    }
    entry.signature = signature;
    const HandlerId id = ++m_lastId;
    entry.handlers.push_back(
        Registration{id, std::move(owner), std::make_shared<const Handler<Args...>>(std::move(handler))});
    return id;
  }

  // Removes the registration `id` from the key; the key itself stays. False when the key does not hold it.
  bool RemoveEvent(const T& key, HandlerId id) {
    auto found = m_eventMap.find(key);
    if (found == m_eventMap.end()) return false;
    auto& handlers = found->second.handlers;
    for (auto it = handlers.end(); it != handlers.begin();) {
      --it;
      if (it->id == id) {
        handlers.erase(it);
        return true;
      }
    }
    return false;
  }

  // Calls, in registration order, every handler under the key that takes exactly these arguments;
  // handlers of another signature are passed over without a word. The list is taken when the raise
  // begins, so what a handler adds or removes counts from the next raise on.
  template <class... Args>
  void OnEvent(const T& key, std::type_identity_t<Args>... args) {
    static_assert(sizeof...(Args) <= 4, "events carry at most four arguments");
    auto found = m_eventMap.find(key);
    if (found == m_eventMap.end() || found->second.handlers.empty()) return;
    const std::vector<Registration> snapshot = found->second.handlers;
    // The four-argument form never asked for a target; the scripts' four-argument handlers rely on it.
    constexpr bool needsTarget = sizeof...(Args) < 4;
    for (const Registration& registration : snapshot) {
      if (needsTarget && !registration.HasTarget()) {
        DebugTools::DebugHelper::LogError(DebugTools::DebugTypeEnum::RunningLog,
                                          "gateList[i].Target == null, eventName is " + KeyText(key));
        continue;
      }
      const auto* handler = dynamic_cast<const Handler<Args...>*>(registration.handler.get());
      if (!handler) continue;
      try {
        handler->function(args...);
      } catch (const std::exception& error) {
        LogHandlerError(key, error.what());
      } catch (...) {
        LogHandlerError(key, "unknown exception");
      }
    }
  }

  void Clear() { m_eventMap.clear(); }

 private:
  struct HandlerBase {
    virtual ~HandlerBase() = default;
  };

  template <class... Args>
  struct Handler final : HandlerBase {
    explicit Handler(std::function<void(Args...)> f) : function(std::move(f)) {}
    std::function<void(Args...)> function;
  };

  struct Registration {
    HandlerId id;
    Owner owner;
    // Shared so that the snapshot a raise takes costs no copy of the callables.
    std::shared_ptr<const HandlerBase> handler;

    bool HasTarget() const { return !owner.has_value() || static_cast<bool>(*owner); }
  };

  struct Entry {
    std::type_index signature = typeid(void());
    std::vector<Registration> handlers;
  };

  static std::string KeyText(const T& key) { return EventKeyName<T>::Name(key); }

  static void LogHandlerError(const T& key, const std::string& what) {
    DebugTools::DebugHelper::LogError(DebugTools::DebugTypeEnum::RunningLog,
                                      "action run error, eventName is " + KeyText(key) + "ex is " + what);
  }

  std::map<T, Entry> m_eventMap;
  HandlerId m_lastId = 0;
};

}  // namespace GameCommon
