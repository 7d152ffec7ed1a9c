// One rolling log file of a run: "<log root>/<run folder>/Debug_log<index>.txt", created or
// overwritten when made, one UTF-8 line per Write. Main thread only (the file manager owns it).
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace GameCommon::DebugTools {

class DebugLogSaveFile {
 public:
  // Opens the file at once; IsOpen tells whether that worked.
  DebugLogSaveFile(int index, std::string foldName);
  DebugLogSaveFile(const DebugLogSaveFile&) = delete;
  DebugLogSaveFile& operator=(const DebugLogSaveFile&) = delete;

  // The folder the run folders lie in: "Log" in the app's persistent data folder.
  static std::filesystem::path LogRoot();

  bool IsOpen() const { return m_w.is_open(); }
  // False when the line did not reach the file (never opened, closed, or the write failed). Each line
  // is flushed, so a crash loses nothing already logged.
  bool Write(std::string_view text);
  // Bytes in the file now.
  int64_t GetSize() const { return m_size; }
  void Save();
  const std::filesystem::path& GetPath() const { return m_path; }

 private:
  std::ofstream m_w;
  int m_index;
  std::string m_foldName;
  std::filesystem::path m_path;
  int64_t m_size = 0;
};

}  // namespace GameCommon::DebugTools
