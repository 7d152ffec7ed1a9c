// Engine-internal: the Player's delayed calls (Behaviour::Invoke), fired in step 4 by scaled time.
// Cancelling marks an entry; the list is compacted when no pass is running, so a delayed call may
// cancel, add or destroy anything. Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Time.h"

namespace engine {

class Behaviour;

class InvokeList {
 public:
  explicit InvokeList(const detail::TimeState& time) : m_time(time) {}

  void Add(Behaviour& host, std::string_view hostType, std::string name, double delay, double repeatRate,
           std::function<void()> action);
  // Without a name: any of the host's calls.
  bool IsInvoking(const Behaviour& host, std::optional<std::string_view> name) const;
  void Cancel(const Behaviour& host, std::optional<std::string_view> name);
  void Run();
  size_t Count() const { return m_entries.size() - m_cancelled; }

 private:
  struct Entry {
    const Behaviour* host;
    std::string_view hostType;
    std::string name;
    double due;
    double repeatRate;  // 0: once
    std::function<void()> action;
    bool cancelled;
  };

  static bool Matches(const Entry& entry, const Behaviour& host, std::optional<std::string_view> name);
  void Compact();

  const detail::TimeState& m_time;
  std::vector<Entry> m_entries;
  size_t m_cancelled = 0;
  bool m_running = false;
};

}  // namespace engine
