/*
 * Holds delayed and repeating calls in one list and fires the due ones by the time in m_time.
 * Cancel only marks entries, and Compact erases them once no pass is running, so the indices Run
 * walks stay valid while fired calls cancel others.
 */
#include "engine/core/InvokeList.h"

#include <algorithm>

#include "engine/core/CallbackGuard.h"

namespace engine {
namespace {

// Float steps that add up to the delay must not cost an extra frame.
constexpr double kDueTolerance = 1e-6;

}  // namespace

void InvokeList::Add(Behaviour& host, std::string_view hostType, std::string name, double delay, double repeatRate,
                     std::function<void()> action) {
  m_entries.push_back(
      Entry{&host, hostType, std::move(name), m_time.time + delay, repeatRate, std::move(action), false});
}

bool InvokeList::Matches(const Entry& entry, const Behaviour& host, std::optional<std::string_view> name) {
  // Skipping marked entries keeps a repeated Cancel from counting one twice in m_cancelled, which
  // Count subtracts.
  return !entry.cancelled && entry.host == &host && (!name || entry.name == *name);
}

bool InvokeList::IsInvoking(const Behaviour& host, std::optional<std::string_view> name) const {
  return std::any_of(m_entries.begin(), m_entries.end(),
                     [&](const Entry& entry) { return Matches(entry, host, name); });
}

void InvokeList::Cancel(const Behaviour& host, std::optional<std::string_view> name) {
  for (auto& entry : m_entries) {
    if (!Matches(entry, host, name)) continue;
    entry.cancelled = true;
    ++m_cancelled;
  }
  if (!m_running) Compact();
}

void InvokeList::Run() {
  m_running = true;
  const double now = m_time.time;
  // Calls added by the calls fired here wait for the next pass.
  const size_t count = m_entries.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& entry = m_entries[i];
    if (entry.cancelled || now + kDueTolerance < entry.due) continue;
    std::function<void()> action;
    if (entry.repeatRate > 0.0) {
      action = entry.action;
      entry.due += entry.repeatRate;
      // Missed repeats are dropped: with rate 0.5, due 1.0 and now 2.2, the call fires once and is
      // next due at 2.7.
      if (entry.due <= now) entry.due = now + entry.repeatRate;
    } else {
      action = std::move(entry.action);
      // Marked before the action runs, so inside it IsInvoking no longer sees this call, and the
      // action can add the same name again.
      entry.cancelled = true;
      ++m_cancelled;
    }
    // Copies: the action may add entries and so move this one.
    const std::string_view hostType = entry.hostType;
    const std::string name = entry.name;
    detail::GuardedCall(hostType, name, action);
  }
  m_running = false;
  Compact();
}

void InvokeList::Compact() {
  if (m_cancelled == 0) return;
  std::erase_if(m_entries, [](const Entry& entry) { return entry.cancelled; });
  m_cancelled = 0;
}

}  // namespace engine
