// A list of handlers that code subscribes to and unsubscribes from by token. Dispatch is safe against
// re-entry: a handler may subscribe or unsubscribe anyone, itself included; a handler removed during a
// dispatch is not called afterwards, one added during it waits for the next dispatch. A handler that
// throws is logged and the others still run. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
void LogEventHandlerException(const std::string& eventName);
}

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  explicit Event(std::string name) : m_name(std::move(name)) {}

  // Returns the token Unsubscribe takes; tokens are never reused.
  int Subscribe(Handler handler) {
    m_handlers.push_back({++m_lastToken, std::make_shared<Handler>(std::move(handler))});
    return m_lastToken;
  }

  bool Unsubscribe(int token) {
    for (auto it = m_handlers.begin(); it != m_handlers.end(); ++it) {
      if (it->token == token) {
        m_handlers.erase(it);
        return true;
      }
    }
    return false;
  }

  void Clear() { m_handlers.clear(); }
  size_t Count() const { return m_handlers.size(); }

  void Invoke(Args... args) {
    auto snapshot = m_handlers;
    for (const auto& entry : snapshot) {
      if (!IsSubscribed(entry.token)) continue;
      try {
        (*entry.handler)(args...);
      } catch (...) {
        detail::LogEventHandlerException(m_name);
      }
    }
  }

 private:
  struct Entry {
    int token;
    std::shared_ptr<Handler> handler;
  };

  bool IsSubscribed(int token) const {
    for (const auto& entry : m_handlers)
      if (entry.token == token) return true;
    return false;
  }

  std::string m_name;
  std::vector<Entry> m_handlers;
  int m_lastToken = 0;
};

}  // namespace engine
