// The engine's console log. Safe to call from any thread: every line is written under one lock (a
// leaf in the lock order), and a capture hook lets tests read what was logged.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Info, Warning, Error };

std::string_view LogTypeName(LogType type);

class Debug {
 public:
  using Sink = std::function<void(LogType, std::string_view)>;

  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  static void Write(LogType type, std::string_view message);

  // While a sink is installed, lines go to it instead of the process's standard error. Installing
  // returns the previous sink so that scopes can nest.
  static Sink SetSink(Sink sink);

  // Lines below this level are dropped (the client's quiet mode). Errors always pass.
  static void SetMinimumLevel(LogType level);
};

// Collects every console line written while it lives (tests).
class LogCapture {
 public:
  struct Line {
    LogType type;
    std::string text;
  };

  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Line> Lines() const;
  // Number of captured lines of `type` whose text contains `fragment`.
  size_t Count(LogType type, std::string_view fragment) const;
  bool Contains(std::string_view fragment) const;
  void Clear();

 private:
  mutable std::mutex m_mutex;
  std::vector<Line> m_lines;
  Debug::Sink m_previous;
};

}  // namespace engine
