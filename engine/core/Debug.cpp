/*
 * Sends console lines to the installed sink, or to standard error when there is none. One mutex
 * covers both writing and swapping the sink, so a swap waits for the line in progress. LogCapture
 * builds on this with a sink that stores lines under a mutex of its own.
 */
#include "engine/core/Debug.h"

#include <atomic>
#include <cstdio>

namespace engine {
namespace {

std::mutex& SinkMutex() {
  static std::mutex mutex;
  return mutex;
}

Debug::Sink& CurrentSink() {
  static Debug::Sink sink;
  return sink;
}

std::atomic<int> g_minimumLevel{0};

}  // namespace

std::string_view LogTypeName(LogType type) {
  switch (type) {
    case LogType::Info: return "info";
    case LogType::Warning: return "warning";
    case LogType::Error: return "error";
  }
  return "?";
}

void Debug::Log(std::string_view message) { Write(LogType::Info, message); }
void Debug::LogWarning(std::string_view message) { Write(LogType::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogType::Error, message); }

void Debug::Write(LogType type, std::string_view message) {
  // Tested before locking, so a dropped line costs one atomic load. With the minimum at Warning
  // (1), Info (0) is dropped and Warning passes.
  if (type != LogType::Error && static_cast<int>(type) < g_minimumLevel.load(std::memory_order_relaxed)) return;
  // Logging never throws: a failing sink or stream loses the line, not the caller's work.
  try {
    std::lock_guard lock(SinkMutex());
    if (auto& sink = CurrentSink()) {
      // Runs with the sink mutex held, so a sink must not log or call SetSink itself.
      sink(type, message);
      return;
    }
    const char* prefix = type == LogType::Error ? "[error] " : type == LogType::Warning ? "[warning] " : "";
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
  } catch (...) {
  }
}

Debug::Sink Debug::SetSink(Sink sink) {
  std::lock_guard lock(SinkMutex());
  auto previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

void Debug::SetMinimumLevel(LogType level) { g_minimumLevel.store(static_cast<int>(level)); }

LogCapture::LogCapture() {
  m_previous = Debug::SetSink([this](LogType type, std::string_view text) {
    std::lock_guard lock(m_mutex);
    m_lines.push_back({type, std::string(text)});
  });
}

// SetSink waits for a line being captured, so no thread is still inside the lambda when the
// members go. Nested captures must end in reverse order for the right sink to return.
LogCapture::~LogCapture() { Debug::SetSink(std::move(m_previous)); }

std::vector<LogCapture::Line> LogCapture::Lines() const {
  std::lock_guard lock(m_mutex);
  return m_lines;
}

size_t LogCapture::Count(LogType type, std::string_view fragment) const {
  std::lock_guard lock(m_mutex);
  size_t n = 0;
  for (const auto& line : m_lines)
    if (line.type == type && line.text.find(fragment) != std::string::npos) ++n;
  return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
  std::lock_guard lock(m_mutex);
  for (const auto& line : m_lines)
    if (line.text.find(fragment) != std::string::npos) return true;
  return false;
}

void LogCapture::Clear() {
  std::lock_guard lock(m_mutex);
  m_lines.clear();
}

}  // namespace engine
